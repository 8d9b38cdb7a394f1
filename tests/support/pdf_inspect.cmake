# tarnwell_pdf_inspect: reading back the engine's PDF files (objects, streams,
# rendering through pdftoppm) for tests.
add_library(tarnwell_pdf_inspect STATIC ${CMAKE_CURRENT_LIST_DIR}/pdf_inspect.cpp)
target_include_directories(tarnwell_pdf_inspect PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tarnwell_pdf_inspect PUBLIC ZLIB::ZLIB)
