# Start-up time of the real program on a 40-year archive against a minimal
# Qt window program, measured from process launch until the X server maps the
# window. Needs an X display: xvfb-run -a build/bench/bench_startup
find_package(X11)
if(TARGET tempix AND X11_FOUND)
    add_executable(startup_minimo ${CMAKE_CURRENT_LIST_DIR}/startup_minimo.cpp)
    target_link_libraries(startup_minimo PRIVATE Qt6::Widgets)

    add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
    target_link_libraries(bench_startup PRIVATE benchmark::benchmark X11::X11)
    target_include_directories(bench_startup PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(bench_startup PRIVATE TEMPIX_EXE="$<TARGET_FILE:tempix>"
                                                     MINIMO_EXE="$<TARGET_FILE:startup_minimo>")
    add_dependencies(bench_startup tempix startup_minimo)
endif()
