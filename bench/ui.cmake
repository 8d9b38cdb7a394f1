# The image list's commands (tick, remove, de-duplicate, move) on long lists, in a
# real window on Qt's offscreen platform.
if(TARGET tarnwell_ui)
  add_executable(tarnwell_ui_bench ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
  target_link_libraries(tarnwell_ui_bench PRIVATE tarnwell_ui benchmark::benchmark)
  # The window's parts, reached as its tests reach them.
  target_include_directories(tarnwell_ui_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui)
endif()
