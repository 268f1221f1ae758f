# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

if(FOLION_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FOLION_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The command line's option parser (header only), for the folion tool alone.
if(EXISTS ${PROJECT_SOURCE_DIR}/src/cli/CMakeLists.txt)
  find_package(CLI11 REQUIRED)
endif()
