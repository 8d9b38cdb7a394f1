# The file layer and the terminal over real folders, links, pipes and a pseudo
# terminal.
add_executable(tarnwell_files_tests ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp)
target_link_libraries(tarnwell_files_tests PRIVATE
  tarnwell_files tarnwell_terminal tarnwell_pdf_inspect GTest::gtest_main)
tarnwell_add_gtests(tarnwell_files_tests)
