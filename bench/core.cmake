# Archive reading and saving against a plain read/write baseline, and the work of the month and multi-year views.
add_executable(core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
target_link_libraries(core_bench PRIVATE tempix_core benchmark::benchmark)
