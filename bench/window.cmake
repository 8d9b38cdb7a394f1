# Loading 1,000 files into the window's list: the whole road and its parts.
if(TARGET tarnwell_ui AND TARGET tarnwell_test_gif_writer AND TARGET tarnwell_pdf_inspect)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(tarnwell_window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_link_libraries(tarnwell_window_bench PRIVATE
    tarnwell_ui tarnwell_test_gif_writer tarnwell_pdf_inspect Qt6::Test benchmark::benchmark)
  # The window's parts, reached as its tests reach them.
  target_include_directories(tarnwell_window_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui)
endif()
