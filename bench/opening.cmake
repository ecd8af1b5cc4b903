# Opening a sura and setText on the small demo data set, offscreen, next to their baselines.
sarovend_bench(bench_opening SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_opening.cpp
  LINK sarovend_assembly sarovend_views sarovend_core sarovend_content Qt6::Widgets)
target_compile_definitions(bench_opening PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}")
