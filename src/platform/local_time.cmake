# tarnwell_local_time: the local wall-clock time and the local zone's offset from
# UTC (no Qt).
add_library(tarnwell_local_time STATIC ${CMAKE_CURRENT_LIST_DIR}/local_time.cpp)
target_include_directories(tarnwell_local_time PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
