# OpenWithShell handing its target, untouched, to the xdg-open found on PATH.
add_executable(tarnwell_shell_open_tests ${CMAKE_CURRENT_LIST_DIR}/shell_open_test.cpp)
target_link_libraries(tarnwell_shell_open_tests PRIVATE tarnwell_shell_open tarnwell_test_wait GTest::gtest_main)
tarnwell_add_gtests(tarnwell_shell_open_tests)
