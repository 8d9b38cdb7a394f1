# A hostile update server against the window: the memory its replies cost. The
# program lands outside the build's bin folder: the settings file beside that folder
# (build/etc/xdg, CheckOnline=false while the maker's host is an example name)
# would keep the window from asking anything.
if(TARGET tarnwell_ui AND TARGET tarnwell_pdf_inspect)
  add_executable(tarnwell_online_bench ${CMAKE_CURRENT_LIST_DIR}/online_bench.cpp)
  target_link_libraries(tarnwell_online_bench PRIVATE
    tarnwell_ui tarnwell_pdf_inspect tarnwell_build_info tarnwell_heap_tuning benchmark::benchmark)
  # The window's inside, reached as its tests reach it.
  target_include_directories(tarnwell_online_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui)
  set_target_properties(tarnwell_online_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/online)
endif()
