# tarnwell_single_instance: one running copy per user, over a lock file (no Qt).
add_library(tarnwell_single_instance STATIC ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp)
target_include_directories(tarnwell_single_instance PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
