# Decoding GIF frames: FreeImage's own path reading against the buffered handle
# reading the image source uses.
if(TARGET tarnwell_imaging AND TARGET tarnwell_test_gif_writer)
  find_path(TARNWELL_BENCH_FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
  find_library(TARNWELL_BENCH_FREEIMAGE_LIBRARY NAMES freeimage FreeImage REQUIRED)
  add_executable(tarnwell_imaging_bench ${CMAKE_CURRENT_LIST_DIR}/imaging_bench.cpp)
  target_include_directories(tarnwell_imaging_bench PRIVATE ${TARNWELL_BENCH_FREEIMAGE_INCLUDE_DIR})
  target_link_libraries(tarnwell_imaging_bench PRIVATE
    tarnwell_imaging tarnwell_test_gif_writer ${TARNWELL_BENCH_FREEIMAGE_LIBRARY} benchmark::benchmark)
endif()
