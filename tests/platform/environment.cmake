# Settings read from the environment, set and unset in the test process.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/environment_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_environment)
