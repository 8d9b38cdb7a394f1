# tarnwell_pdf_inspect: reading back the PDF files the engine and the converters
# write, for tests. Low-level reading (objects, streams, PPM, rendering by poppler
# and MuPDF) is in pdf_inspect, the whole-file checks the job and converter tests
# make (qpdf, pdfinfo, image objects, every page rendered) in pdf_probe, the PDF/A
# validator (Apache PDFBox's preflight) in pdfa_validator; programs
# are run with an argument vector by child_process, never through a shell.
add_library(tarnwell_pdf_inspect STATIC
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_inspect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdfa_validator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp)
target_include_directories(tarnwell_pdf_inspect PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tarnwell_pdf_inspect PUBLIC ZLIB::ZLIB)
tarnwell_unity(tarnwell_pdf_inspect)
