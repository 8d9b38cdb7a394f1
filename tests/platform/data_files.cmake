# Finding files in the XDG data folders, with the variables pointing at folders of
# the test's own.
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_data_files)
