# tarnwell_shell_open: OpenWithShell, handing files and addresses to xdg-open.
find_package(Threads REQUIRED)
add_library(tarnwell_shell_open STATIC ${CMAKE_CURRENT_LIST_DIR}/shell_open.cpp)
target_include_directories(tarnwell_shell_open PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tarnwell_shell_open PRIVATE Threads::Threads)
