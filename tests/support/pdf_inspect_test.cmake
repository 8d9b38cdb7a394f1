# The reading helpers' own checks: the places where a fault in them would let a
# test pass on a file it did not really read.
add_executable(tarnwell_pdf_inspect_tests ${CMAKE_CURRENT_LIST_DIR}/pdf_inspect_test.cpp)
target_link_libraries(tarnwell_pdf_inspect_tests PRIVATE tarnwell_pdf_inspect GTest::gtest_main)
tarnwell_add_gtests(tarnwell_pdf_inspect_tests)
