# Tests of the code-page layer.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/codepage_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_codepage)
