# tarnwell_heap_tuning: the C library's heap thresholds for programs that convert
# frames (no Qt).
add_library(tarnwell_heap_tuning STATIC ${CMAKE_CURRENT_LIST_DIR}/heap_tuning.cpp)
target_include_directories(tarnwell_heap_tuning PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
