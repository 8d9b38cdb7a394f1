# Tests of the code-page layer.
add_executable(tarnwell_codepage_tests ${CMAKE_CURRENT_LIST_DIR}/codepage_test.cpp)
target_link_libraries(tarnwell_codepage_tests PRIVATE tarnwell_codepage GTest::gtest_main)
tarnwell_add_gtests(tarnwell_codepage_tests)
