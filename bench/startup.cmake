# Whole-process start-up of the real program to its window shown (cold: the first run; warm:
# the following ones), next to a trivial Qt program started the same way; and a verse handed
# from a second start to the running player. Run under scripts/with-desktop.sh.
add_executable(bench_trivial_window ${CMAKE_CURRENT_SOURCE_DIR}/trivial_window.cpp)
target_link_libraries(bench_trivial_window PRIVATE Qt6::Widgets)
sarovend_bench(bench_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_startup.cpp LINK sarovend_core Qt6::Widgets)
target_compile_definitions(bench_startup PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(bench_startup sarovend bench_trivial_window)
