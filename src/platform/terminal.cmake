# tarnwell_terminal: whether standard error is a terminal, and its width (no Qt).
add_library(tarnwell_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp)
target_include_directories(tarnwell_terminal PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
