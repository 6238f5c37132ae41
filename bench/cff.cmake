zemo_benchmark(bench_cff SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_cff.cpp LIBS zemo_test_support zemo_output)
