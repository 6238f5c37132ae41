zemo_benchmark(bench_pricing SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pricing.cpp LIBS zemo_pricing)
