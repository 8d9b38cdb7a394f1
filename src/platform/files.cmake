# tarnwell_files: what the file system says about a path, folder listings, files
# read at any position, and files replaced whole and durably (no Qt).
add_library(tarnwell_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replacement.cpp)
target_include_directories(tarnwell_files PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
