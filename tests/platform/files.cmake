# The file layer and the terminal over real folders, links, pipes and a pseudo
# terminal.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_files tarnwell_terminal)
