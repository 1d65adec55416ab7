# Helpers shared by every folder of the tree.

set(PELVO_WARNINGS -Wall -Wextra)

# A test's time limit guards against hangs. Sanitized code runs several
# times slower, the heaviest tests (whole cells, damaged-file sweeps) with it.
if(PELVO_SANITIZE)
  set(PELVO_TEST_TIMEOUT 1500)
else()
  set(PELVO_TEST_TIMEOUT 300)
endif()

# Precompiled Qt headers, built once and reused by every Qt target.
add_library(pelvo_qt_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/qt_pch.cpp)
target_link_libraries(pelvo_qt_pch PUBLIC Qt6::Widgets)
target_compile_options(pelvo_qt_pch PRIVATE ${PELVO_WARNINGS})
target_precompile_headers(pelvo_qt_pch PRIVATE <QtWidgets> <QtGui> <QtCore>)

# pelvo_library(<name> SOURCES ... [DEPS ...] [QT_WIDGETS])
# One static library per source folder; its folder's parent is the include
# root, so users write #include "shell/crc32.h".
function(pelvo_library name)
  cmake_parse_arguments(ARG "QT_WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PELVO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  if(ARG_QT_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} REUSE_FROM pelvo_qt_pch)
  endif()
  if(PELVO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# pelvo_test(<name> SOURCES ... DEPS ... [QT_WIDGETS])
# A GoogleTest executable registered with ctest; GUI tests run offscreen.
function(pelvo_test name)
  cmake_parse_arguments(ARG "QT_WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PELVO_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pelvo_test_support GTest::gtest GTest::gmock)
  if(ARG_QT_WIDGETS)
    target_link_libraries(${name} PRIVATE pelvo_gui_test_main Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(PELVO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${PELVO_TEST_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELVO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# pelvo_program(<name> SOURCES ... DEPS ...): one of the two deliverables.
function(pelvo_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PELVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Widgets)
  target_precompile_headers(${name} REUSE_FROM pelvo_qt_pch)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
