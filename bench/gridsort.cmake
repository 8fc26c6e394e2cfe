# Sorting 100,000 grid rows case by case, and deleting half of them, against QTableWidget on the same data.
add_executable(gridsort_bench ${CMAKE_CURRENT_LIST_DIR}/gridsort_bench.cpp)
target_link_libraries(gridsort_bench PRIVATE tempix_grid benchmark::benchmark)
