# The month report with a 100,000-character service against the report of an ordinary month.
add_executable(reports_bench ${CMAKE_CURRENT_LIST_DIR}/reports_bench.cpp)
target_link_libraries(reports_bench PRIVATE tempix_reports benchmark::benchmark)
