# The standard library and Qt headers most sources include are compiled once, into precompiled
# headers every target of the program, its tools, tests and benchmarks reuses:
# sarovend_precompiled(TARGET) for a target with Qt's widgets (it links them), (TARGET CORE) for
# a library on Qt Core alone, (TARGET STD) for one with the standard library alone. Each target's
# own headers are read as they are.
set(SAROVEND_PRECOMPILED_STD
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <functional> <map>
  <memory> <optional> <stdexcept> <string> <string_view> <utility> <vector>)
set(SAROVEND_PRECOMPILED_QT
  <QApplication> <QByteArray> <QColor> <QDir> <QFile> <QFileInfo> <QKeyEvent> <QLabel>
  <QMouseEvent> <QObject> <QPainter> <QPointer> <QString> <QStringList> <QTimer> <QWidget>)

add_library(sarovend_precompiled_std STATIC ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
target_compile_options(sarovend_precompiled_std PRIVATE ${SAROVEND_WARNINGS})
target_precompile_headers(sarovend_precompiled_std PRIVATE ${SAROVEND_PRECOMPILED_STD})

set(SAROVEND_PRECOMPILED_QT_CORE
  <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QPointer> <QString> <QStringList> <QTimer>)

add_library(sarovend_precompiled_core STATIC ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
target_link_libraries(sarovend_precompiled_core PRIVATE Qt6::Core)
target_compile_options(sarovend_precompiled_core PRIVATE ${SAROVEND_WARNINGS})
target_precompile_headers(sarovend_precompiled_core PRIVATE ${SAROVEND_PRECOMPILED_STD} ${SAROVEND_PRECOMPILED_QT_CORE})

add_library(sarovend_precompiled_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
target_link_libraries(sarovend_precompiled_qt PRIVATE Qt6::Widgets)
target_compile_options(sarovend_precompiled_qt PRIVATE ${SAROVEND_WARNINGS})
target_precompile_headers(sarovend_precompiled_qt PRIVATE ${SAROVEND_PRECOMPILED_STD} ${SAROVEND_PRECOMPILED_QT})

function(sarovend_precompiled target)
  if("STD" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM sarovend_precompiled_std)
  elseif("CORE" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM sarovend_precompiled_core)
  else()
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM sarovend_precompiled_qt)
  endif()
endfunction()
