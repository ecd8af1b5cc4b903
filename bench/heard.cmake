# The range as heard: a range of the demo set recited three times through a null sink of the
# sound server, the sound recorded from its monitor held against the recording (where each
# hearing starts and ends, the silence between hearings less the pause), next to the same plays
# sent to the audio service with no engine.
sarovend_bench(bench_heard SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_heard.cpp
  LINK sarovend_assembly sarovend_engine sarovend_views sarovend_core sarovend_content Qt6::Widgets)
target_compile_definitions(bench_heard PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}")
