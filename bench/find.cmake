# Finding a verse by its words on the small demo data set (or $SAROVEND_DATA_DIR), offscreen:
# building the index, and a query from its last keystroke to the result list filled, next to a
# plain std::string::find scan of the same decoded text; and on every sura, in data sets it makes
# from the text source quran-json in .cache/npm (scripts/make-demo-data.sh --install-source fetches
# it), 8-bit and UTF-8 panes side by side, an Urdu and a Chinese pane.
sarovend_bench(bench_find SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_find.cpp
  LINK sarovend_find sarovend_core sarovend_content Qt6::Widgets)
target_compile_definitions(bench_find PRIVATE SAROVEND_BINARY_DIR="${PROJECT_BINARY_DIR}"
  SAROVEND_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
