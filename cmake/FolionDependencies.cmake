# Third-party libraries, all from Debian packages (scripts/setup.sh installs them). Every
# find_package and pkg_check_modules of the tree is here, so that one file says what the build
# needs; the targets made here are visible in every folder below the top.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Text: code pages, bidi, break iteration (platform/text, graphics/fonts).
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

# Graphics: decoders (graphics/images), fonts and shaping (graphics/fonts), cairo backends
# (graphics/device).
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
pkg_check_modules(FOLION_FONTS_DEPS REQUIRED IMPORTED_TARGET freetype2 fontconfig harfbuzz)
pkg_check_modules(FOLION_CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf cairo-svg cairo-png)
pkg_check_modules(FOLION_FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# PDF post-processing in the engine library (convello) and the PDF checks of its tests.
pkg_check_modules(FOLION_QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)

# HTTP client of vohttpget_demo (httpget).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

if(FOLION_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The DOCX corpus test unpacks word/document.xml itself (tests/wp/xml).
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
if(FOLION_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The command line's option parser (header only), for the folion tool alone.
if(EXISTS ${PROJECT_SOURCE_DIR}/src/cli/CMakeLists.txt)
  find_package(CLI11 REQUIRED)
endif()
