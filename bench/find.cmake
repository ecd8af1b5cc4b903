# Finding a verse by its words on the small demo data set (or $SAROVEND_DATA_DIR), offscreen:
# building the index, and a query from its last keystroke to the result list filled, next to a
# plain std::string::find scan of the same decoded text.
sarovend_bench(bench_find SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_find.cpp
  LINK sarovend_find sarovend_core sarovend_content Qt6::Widgets)
target_compile_definitions(bench_find PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}")
