# Opening the month view and the multi-year view offscreen on the generated
# 40-year archive, against the same windows on a one-line archive.
if(TARGET tempix_app)
    add_executable(bench_views ${CMAKE_CURRENT_LIST_DIR}/views_bench.cpp)
    target_link_libraries(bench_views PRIVATE tempix_app benchmark::benchmark)
    target_include_directories(bench_views PRIVATE ${CMAKE_SOURCE_DIR})
endif()
