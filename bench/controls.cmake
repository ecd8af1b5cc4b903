# The GIF frame viewer: loading a 40-frame page and painting one frame, each next to giflib
# and QImage baselines on the same bytes.
sarovend_bench(bench_controls SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_controls.cpp LINK sarovend_controls Qt6::Widgets GIF::GIF)
target_include_directories(bench_controls PRIVATE ${PROJECT_SOURCE_DIR}/tests/controls)
