# tarnwell-bench-gifs: writes the animations bench/compare_converters times the
# converters on (built here so the script itself builds nothing).
if(TARGET tarnwell_test_gif_writer)
  add_executable(tarnwell-bench-gifs ${CMAKE_CURRENT_LIST_DIR}/make_bench_gifs.cpp)
  target_link_libraries(tarnwell-bench-gifs PRIVATE tarnwell_test_gif_writer)
endif()
