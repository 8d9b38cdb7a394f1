# Two settings that make a build of the whole tree cheaper without changing what
# it builds.
#
# TARNWELL_PCH: the window's sources and the larger test programs all parse the
# same large headers (Qt Widgets; GoogleTest). Precompiling them once per target,
# instead of parsing them again in every file, takes about half the compile time
# of a window source. Each target gets its own precompiled header, so a target's
# flags and definitions always match the header it uses.
#
# TARNWELL_UNITY: the test programs and test helpers whose folders allow it are
# compiled as one or a few translation units (CMake's unity build, eight files a
# unit): the headers and the templates their files share (GoogleTest's above all)
# are then parsed and instantiated once a unit instead of once a file, which takes
# about two fifths off their compile time. A precompiled GoogleTest header no
# longer pays for such a program (it costs more to make than the one or two units
# save), so they have none. Their files keep their helpers in names of their own
# for it.
#
# TARNWELL_DEBUG_INFO: "full" (the compiler's -g) or "lines" (-g1: functions and
# line tables only). Lines are all that sanitizer reports, backtraces and
# profilers need; full debug information makes every file about a sixth slower
# to compile. The test script builds with "lines".
option(TARNWELL_PCH "Precompile the Qt and GoogleTest headers of the larger targets" ON)
option(TARNWELL_UNITY "Compile the test programs that allow it as one or a few translation units" ON)
set(TARNWELL_DEBUG_INFO "full" CACHE STRING "Debug information in builds that have it: full or lines")
set_property(CACHE TARNWELL_DEBUG_INFO PROPERTY STRINGS full lines)
if(TARNWELL_DEBUG_INFO STREQUAL "lines")
  # Comes after the build type's own -g on the command line, so it wins.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
elseif(NOT TARNWELL_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TARNWELL_DEBUG_INFO must be full or lines, not '${TARNWELL_DEBUG_INFO}'")
endif()

# tarnwell_precompile(TARGET [QT] [QTEST] [GTEST]): the standard headers every
# part uses, plus Qt Widgets' common headers (QT), QtTest's (QTEST) and
# GoogleTest's (GTEST).
function(tarnwell_precompile target)
  if(NOT TARNWELL_PCH)
    return()
  endif()
  cmake_parse_arguments(arg "QT;QTEST;GTEST" "" "" ${ARGN})
  set(headers <algorithm> <cstdint> <functional> <memory> <optional> <string> <vector>)
  if(arg_QT)
    list(APPEND headers
      <QAction> <QApplication> <QCheckBox> <QColor> <QFont> <QFrame> <QIcon> <QImage>
      <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QMenuBar> <QMouseEvent> <QPainter>
      <QPixmap> <QPointer> <QProgressBar> <QPushButton> <QStatusBar> <QString>
      <QStringList> <QThread> <QTimer> <QToolButton> <QTreeWidget> <QWidget>)
  endif()
  if(arg_QTEST)
    list(APPEND headers <QSignalSpy> <QTest>)
  endif()
  if(arg_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tarnwell_unity(TARGET): compiles TARGET's sources together (see TARNWELL_UNITY).
function(tarnwell_unity target)
  if(TARNWELL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()
