# tarnwell_pdf_bench: the PDF engine's hot paths (image rows, whole saves).
add_executable(tarnwell_pdf_bench ${CMAKE_CURRENT_LIST_DIR}/pdf_bench.cpp)
target_link_libraries(tarnwell_pdf_bench PRIVATE tarnwell_pdf benchmark::benchmark)
