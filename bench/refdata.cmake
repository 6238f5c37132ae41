zemo_benchmark(bench_refdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_refdata.cpp LIBS zemo_refdata)
