# Compiler launcher, warnings and sanitizers shared by every target.

find_program(FOLION_CCACHE ccache)
if(FOLION_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${FOLION_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${FOLION_CCACHE}")
endif()

# Symbols of shared libraries are hidden unless exported on purpose.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_library(folion_warnings INTERFACE)
target_compile_options(folion_warnings INTERFACE -Wall -Wextra)
# g++ 12 reports false overlaps inside std::string's operator+ once it is inlined at -O2 and
# above (GCC bug 105651, fixed in 13); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(folion_warnings INTERFACE -Wno-restrict)
endif()
if(FOLION_WERROR)
  target_compile_options(folion_warnings INTERFACE -Werror)
endif()

if(FOLION_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every Folion library and program is built from this one function so that include roots,
# warnings and the language level stay identical everywhere.
function(folion_target_defaults target)
  target_link_libraries(${target} PRIVATE folion_warnings)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()
