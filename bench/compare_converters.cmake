# tarnwell-bench-gifs: writes the animations the whole-run scripts time the converters
# on (compare_converters, deflate_floor, scale_frames; built here so the scripts
# themselves build nothing).
if(TARGET tarnwell_test_gif_writer)
  add_executable(tarnwell-bench-gifs ${CMAKE_CURRENT_LIST_DIR}/make_bench_gifs.cpp)
  target_link_libraries(tarnwell-bench-gifs PRIVATE tarnwell_test_gif_writer)
endif()
