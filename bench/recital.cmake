# A recital of the demo set's sura 78: CPU of the whole program while reciting and the delay
# from the audible end of a verse to the next verse shown, on the silent sink and (under
# scripts/with-desktop.sh) a PulseAudio null sink, there also at 75 % speed, next to an idle Qt
# event loop.
sarovend_bench(bench_recital SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_recital.cpp
  LINK sarovend_assembly sarovend_engine sarovend_views sarovend_core Qt6::Widgets)
target_compile_definitions(bench_recital PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}")
target_include_directories(bench_recital PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
