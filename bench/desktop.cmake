# The desktop benchmarks: the minimal Qt window that bench/desktop_startup.sh times zemow's
# start-up against.
if(ZEMO_DESKTOP)
  add_executable(desktop_minimal_window ${CMAKE_CURRENT_SOURCE_DIR}/desktop/minimal_window.cpp)
  target_link_libraries(desktop_minimal_window PRIVATE Qt6::Widgets)
  zemo_warnings(desktop_minimal_window)
endif()

# Painting the 498-line price list: a full repaint against a scroll repaint (run by hand; it
# prints the ratio and checks the scroll's picture and that it laid nothing out).
if(ZEMO_DESKTOP AND TARGET zemo_windows)
  add_executable(bench_desktop_repaint ${CMAKE_CURRENT_SOURCE_DIR}/desktop/bench_repaint.cpp)
  target_include_directories(bench_desktop_repaint PRIVATE ${ZEMO_SOURCE_ROOT}/src)
  target_link_libraries(bench_desktop_repaint PRIVATE zemo_desktop benchmark::benchmark)
  target_compile_definitions(bench_desktop_repaint PRIVATE ZEMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  zemo_warnings(bench_desktop_repaint)
endif()

# A key press to its painted result on a quotation of 489 lines (run by hand; it prints the
# percentiles of each kind of key against the goal and checks that every key did its work).
if(ZEMO_DESKTOP AND TARGET zemo_windows)
  add_executable(bench_desktop_keys ${CMAKE_CURRENT_SOURCE_DIR}/desktop/bench_keys.cpp)
  target_include_directories(bench_desktop_keys PRIVATE ${ZEMO_SOURCE_ROOT}/src)
  target_link_libraries(bench_desktop_keys PRIVATE zemo_desktop Qt6::Test)
  target_compile_definitions(bench_desktop_keys PRIVATE ZEMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_desktop_keys zemo)
  zemo_warnings(bench_desktop_keys)
endif()
