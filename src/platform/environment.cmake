# tarnwell_environment: settings read from the program's environment (no Qt).
add_library(tarnwell_environment STATIC ${CMAKE_CURRENT_LIST_DIR}/environment.cpp)
target_include_directories(tarnwell_environment PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
