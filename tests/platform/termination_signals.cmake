# Termination signals raised in the test process; a second one ends a death test's
# child.
add_executable(tarnwell_termination_signals_tests ${CMAKE_CURRENT_LIST_DIR}/termination_signals_test.cpp)
target_link_libraries(tarnwell_termination_signals_tests PRIVATE
  tarnwell_termination_signals tarnwell_pdf_inspect GTest::gtest_main)
tarnwell_add_gtests(tarnwell_termination_signals_tests)
