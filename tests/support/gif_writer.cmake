# The tests' own GIF encoder (used by the imaging, jobs and command-line tests) and
# the program that makes the example pictures shipped in examples/ with it.
add_library(tarnwell_test_gif_writer STATIC ${CMAKE_CURRENT_LIST_DIR}/gif_writer.cpp)
target_include_directories(tarnwell_test_gif_writer PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(tarnwell-make-example-gifs ${PROJECT_SOURCE_DIR}/tools/make_example_gifs.cpp)
target_link_libraries(tarnwell-make-example-gifs PRIVATE tarnwell_test_gif_writer)
