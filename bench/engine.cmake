zemo_benchmark(bench_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine.cpp
               LIBS zemo_test_support zemo_engine zemo_pricing zemo_headless zemo_publisher)
