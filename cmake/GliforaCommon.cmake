# Project-wide compiler settings, dependencies and helpers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
include(GNUInstallDirs)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)

# With GLIFORA_FUZZ=ON (clang) every library is instrumented for coverage and
# checked by the sanitizers, so the fuzz targets (fuzz/) see into the code they
# drive, not only into their own small source.
option(GLIFORA_FUZZ "Build fuzz targets with libFuzzer (needs clang)" OFF)
if(GLIFORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(TBB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(ZLIB REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

if(GLIFORA_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# glifora_add_tests(NAME sources... LIBS libs... [EXCLUDE filter]): one
# GoogleTest binary per subsystem, each case registered with CTest except
# those matching the GoogleTest filter EXCLUDE (which a test of their own
# runs). GLIFORA_TESTDATA points at testdata/ so tests find their fixtures
# from any working directory. Searches that run the embedding network keep
# its prototype cache in the build tree, not in the support folder of
# whoever runs the tests.
function(glifora_add_tests name)
  if(NOT GLIFORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "EXCLUDE" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GLIFORA_TESTDATA="${PROJECT_SOURCE_DIR}/testdata")
  set(filter)
  if(ARG_EXCLUDE)
    set(filter TEST_FILTER "-${ARG_EXCLUDE}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ENVIRONMENT
      "GLIFORA_TESTDATA=${PROJECT_SOURCE_DIR}/testdata"
    # A property of its own: gtest_discover_tests' script splits a list value
    # of ENVIRONMENT and would drop every setting but the first.
    ENVIRONMENT_MODIFICATION
      "FONTAG_ONBELLEK=set:${CMAKE_CURRENT_BINARY_DIR}/${name}-agvektor.bin")
endfunction()
