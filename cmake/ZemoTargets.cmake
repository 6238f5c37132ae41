# Helpers shared by every target of the project: warnings, include root, test executables.

set(ZEMO_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Warnings are errors only where ZEMO_WERROR is on (the CI presets): a plain build with another
# compiler, or with a distribution's flags, must not stop on a warning that compiler adds.
function(zemo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Wimplicit-fallthrough)
  # g++ 12 at -O3 warns about code of its own standard library that it inlines: std::string's
  # operator+ with a literal (-Wrestrict) and vector inserts and comparisons of bytes
  # (-Wstringop-overflow, -Wstringop-overread), with sizes no object can have. g++ 13 no longer
  # does; for 12 these three are off.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow
                                             -Wno-stringop-overread)
  endif()
  if(ZEMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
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

# zemo_embed_files(OUT FUNCTION NAME=PATH...): generates OUT, a source defining
# `std::string_view FUNCTION(std::string_view name)` that returns the bytes of the file embedded
# under NAME; it is generated again whenever one of the files changes.
function(zemo_embed_files out function)
  set(files "")
  set(depends "")
  foreach(entry ${ARGN})
    string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
    list(APPEND files "${entry}")
    list(APPEND depends "${path}")
  endforeach()
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNCTION=${function} "-DFILES=${files_arg}"
            -P ${ZEMO_SOURCE_ROOT}/cmake/EmbedFiles.cmake
    DEPENDS ${depends} ${ZEMO_SOURCE_ROOT}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${function}"
    VERBATIM)
endfunction()
