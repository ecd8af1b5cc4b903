# Start-up of the main window up to the window shown, next to a plain window of the same size
# shown in the same process.
sarovend_bench(bench_mainwin SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_mainwin.cpp LINK sarovend_window Qt6::Widgets)
