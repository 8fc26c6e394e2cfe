# The PDF writer against libharu (Debian libhpdf-dev) on a report-like page written 1,000 times.
add_executable(pdf_bench ${CMAKE_CURRENT_LIST_DIR}/pdf_writer_bench.cpp)
target_link_libraries(pdf_bench PRIVATE tempix_pdf benchmark::benchmark hpdf)
