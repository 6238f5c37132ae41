# The desktop benchmarks: the minimal Qt window that bench/desktop_startup.sh times zemow's
# start-up against.
if(ZEMO_DESKTOP)
  add_executable(desktop_minimal_window ${CMAKE_CURRENT_SOURCE_DIR}/desktop/minimal_window.cpp)
  target_link_libraries(desktop_minimal_window PRIVATE Qt6::Widgets)
  zemo_warnings(desktop_minimal_window)
endif()
