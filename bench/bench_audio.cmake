# The audio service: cost of one position query, CPU while playing, position error.
sarovend_bench(bench_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp LINK sarovend_engine)
