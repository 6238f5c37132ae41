zemo_benchmark(bench_undo SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_undo.cpp
               LIBS zemo_test_support zemo_engine zemo_publisher)
