zemo_benchmark(bench_partlist SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_partlist.cpp
               LIBS zemo_cli zemo_publisher)
target_compile_definitions(bench_partlist PRIVATE ZEMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
