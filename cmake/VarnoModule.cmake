# One static library per folder. Sources are the folder's .cpp files; files
# ending in _test.cpp form the folder's test program, files ending in
# _bench.cpp its benchmark program, and files ending in _main.cpp are left
# to the folder's own CMakeLists (programs and tools).
#
#   varno_module(NAME compose DEPS ... [SOURCES extra generated files])
#
# Includes are written from the repository root: #include "main/text/units.h".
# The compile options of the test programs: the test preset gives -O0. The
# test code itself needs no optimising (the libraries it calls keep theirs),
# and under the sanitizers its compilation at -O1 takes about twice as long.
#
# With VARNO_TEST_UNITY each test program compiles as unity sources of
# VARNO_TEST_UNITY_BATCH files each (0: one source a program): the test
# files of a folder include the same test framework, Qt and project headers,
# and parsing those once instead of once a file is most of what a test
# build costs.
set(VARNO_TEST_OPTIONS "" CACHE STRING "Extra compile options of the test programs")
option(VARNO_TEST_UNITY "Compile the test programs as unity sources" OFF)
set(VARNO_TEST_UNITY_BATCH 0 CACHE STRING "Test files a unity source of a test program holds (0: all)")
# With VARNO_PCH the libraries and test programs share four precompiled
# headers (cmake/pch): the standard headers, those and Qt's widget headers,
# and each of the two with the test framework. A target takes the set its
# own dependencies name (Qt6::Widgets among DEPS: the Qt set). Parsing the
# same few thousand header lines once instead of once a source is most of
# what is left of a unity build's time. The release preset keeps it off, so
# that every source still has to include what it uses.
option(VARNO_PCH "Share precompiled headers among the libraries and test programs" OFF)

function(varno_pch_target name header)
  set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The source that builds the ${name} precompiled header.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
endfunction()

# The four shared headers; the test ones compile with the test programs'
# options, which a precompiled header must share with its users.
function(varno_pch_targets)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  varno_pch_target(vn_pch_std std_headers.h)
  varno_pch_target(vn_pch_qt qt_headers.h Qt6::Widgets)
  if(VARNO_TESTS)
    varno_pch_target(vn_pch_test test_headers.h GTest::gtest GTest::gmock)
    varno_pch_target(vn_pch_test_qt test_qt_headers.h GTest::gtest GTest::gmock Qt6::Widgets)
    foreach(owner vn_pch_test vn_pch_test_qt)
      varno_test_target(${owner})
      set_target_properties(${owner} PROPERTIES UNITY_BUILD OFF)
    endforeach()
  endif()
endfunction()

# Every test program's process environment (tests/support/test_environment.cpp),
# compiled once.
if(VARNO_TESTS)
  add_library(vn_test_environment OBJECT ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
endif()

function(varno_test_target target)
  target_compile_options(${target} PRIVATE ${VARNO_TEST_OPTIONS})
  if(VARNO_PCH)
    # g++ takes a precompiled header only in code compiled alike: the test
    # programs compile position-independent as the header's owner does
    # (an executable would otherwise take -fPIE).
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
  if(VARNO_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARNO_TEST_UNITY_BATCH})
    # In a unity source each test file is an included file, and g++ warns of
    # a test class whose fixture lives in that file's anonymous namespace:
    # the classes stay in the one source, as they do in a file of their own.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(varno_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;TEST_DEPS;SOURCES" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_sources ${M_SOURCES})
  set(test_sources)
  set(bench_sources)
  foreach(f ${all})
    if(f MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${f})
    elseif(f MATCHES "_bench\\.cpp$")
      list(APPEND bench_sources ${f})
    elseif(NOT f MATCHES "_main\\.cpp$")
      list(APPEND lib_sources ${f})
    endif()
  endforeach()

  set(lib vn_${M_NAME})
  add_library(${lib} STATIC ${lib_sources})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${lib} PUBLIC ${M_DEPS})
  set(pch_set std)
  if("Qt6::Widgets" IN_LIST M_DEPS)
    set(pch_set qt)
  endif()
  if(VARNO_PCH)
    set_target_properties(${lib} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vn_pch_${pch_set})
  endif()

  if(VARNO_TESTS AND test_sources)
    add_executable(${M_NAME}_test ${test_sources})
    set_target_properties(${M_NAME}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_link_libraries(${M_NAME}_test PRIVATE ${lib} ${M_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main
      vn_test_environment)
    varno_test_target(${M_NAME}_test)
    # The folder turns moc on for its Qt classes; a test program keeps it
    # only when one of its files declares a Qt class itself, since moc's
    # (empty) source would otherwise cost a compile of its own.
    set(test_moc OFF)
    foreach(f ${test_sources})
      file(STRINGS ${f} qt_class REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(qt_class)
        set(test_moc ON)
        break()
      endif()
    endforeach()
    if(NOT test_moc)
      set_target_properties(${M_NAME}_test PROPERTIES AUTOMOC OFF)
    endif()
    if(VARNO_PCH)
      if(pch_set STREQUAL "qt")
        set_target_properties(${M_NAME}_test PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vn_pch_test_qt)
      else()
        set_target_properties(${M_NAME}_test PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vn_pch_test)
      endif()
    endif()
    target_compile_definitions(${M_NAME}_test PRIVATE
      VARNO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VARNO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${M_NAME}_test DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()

  if(VARNO_BENCHMARKS AND bench_sources)
    add_executable(${M_NAME}_bench ${bench_sources})
    set_target_properties(${M_NAME}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    target_link_libraries(${M_NAME}_bench PRIVATE ${lib} ${M_TEST_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${M_NAME}_bench PRIVATE
      VARNO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VARNO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
endfunction()
