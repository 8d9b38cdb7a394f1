# tarnwell_codepage: Windows code pages over the locale and iconv (no Qt).
add_library(tarnwell_codepage STATIC ${CMAKE_CURRENT_LIST_DIR}/codepage.cpp)
target_include_directories(tarnwell_codepage PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
