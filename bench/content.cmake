find_package(ZLIB REQUIRED)
sarovend_bench(bench_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_content.cpp LINK sarovend_content sarovend_core ZLIB::ZLIB)
