# Finding files in the XDG data folders, with the variables pointing at folders of
# the test's own.
add_executable(tarnwell_data_files_tests ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp)
target_link_libraries(tarnwell_data_files_tests PRIVATE tarnwell_data_files tarnwell_pdf_inspect GTest::gtest_main)
tarnwell_add_gtests(tarnwell_data_files_tests)
