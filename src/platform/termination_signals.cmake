# tarnwell_termination_signals: SIGINT, SIGTERM, SIGHUP and SIGQUIT as a request to
# stop, announced on a descriptor (no Qt).
add_library(tarnwell_termination_signals STATIC ${CMAKE_CURRENT_LIST_DIR}/termination_signals.cpp)
target_include_directories(tarnwell_termination_signals PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
