# tarnwell_test_wait: the one polling wait of the tests that have no event loop.
add_library(tarnwell_test_wait INTERFACE)
target_include_directories(tarnwell_test_wait INTERFACE ${CMAKE_CURRENT_LIST_DIR})
