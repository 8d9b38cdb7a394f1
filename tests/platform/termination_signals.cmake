# Termination signals raised in the test process; a second one ends a death test's
# child.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/termination_signals_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_termination_signals)
