# Helpers shared by every target of the project: warnings, include root, test executables.

set(ZEMO_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(zemo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Wimplicit-fallthrough -Werror)
endfunction()

# zemo_library(NAME SOURCES... [LIBS libs...])
function(zemo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ZEMO_SOURCE_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zemo_warnings(${name})
endfunction()

# zemo_gtest(NAME SOURCES... [LIBS libs...]): one GoogleTest executable, its cases registered with CTest.
function(zemo_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ZEMO_SOURCE_ROOT}/tests ${ZEMO_SOURCE_ROOT}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  zemo_warnings(${name})
  # The directories reach the tests both as definitions and in the environment (the ";" of a
  # list would split the property, hence one variable there).
  target_compile_definitions(${name} PRIVATE ZEMO_SOURCE_DIR="${ZEMO_SOURCE_ROOT}"
                                             ZEMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "ZEMO_SOURCE_DIR=${ZEMO_SOURCE_ROOT}"
                       DISCOVERY_TIMEOUT 30)
endfunction()
