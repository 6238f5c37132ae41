zemo_benchmark(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp
  LIBS zemo_output zemo_headless zemo_publisher)
