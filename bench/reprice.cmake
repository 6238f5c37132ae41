zemo_benchmark(bench_reprice SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_reprice.cpp LIBS zemo_cli)
target_compile_definitions(bench_reprice PRIVATE ZEMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
