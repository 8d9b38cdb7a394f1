# OpenWithShell handing its target, untouched, to the xdg-open found on PATH.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_open_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_shell_open tarnwell_test_wait)
