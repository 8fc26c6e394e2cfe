# The grid against QTableWidget: filling 100,000 rows x 10 columns, painting one
# viewport, memory held, and a repaint after each of 1,000 one-row scrolls.
# Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/grid_bench
if(TARGET tempix_grid)
    add_executable(grid_bench ${CMAKE_CURRENT_LIST_DIR}/grid_bench.cpp)
    target_link_libraries(grid_bench PRIVATE tempix_grid Qt6::Widgets benchmark::benchmark)
endif()
