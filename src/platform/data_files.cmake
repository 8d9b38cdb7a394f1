# tarnwell_data_files: finding files in the user's and the system's data folders.
add_library(tarnwell_data_files STATIC ${CMAKE_CURRENT_LIST_DIR}/data_files.cpp)
target_include_directories(tarnwell_data_files PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
