include(GoogleTest)

# kelo_add_test(<name> SOURCES ... LIBS ... [DBUS] [TIMEOUT s] [LABELS ...])
# A GoogleTest (or Qt Test) executable registered with CTest. DBUS runs the test inside its own
# private session bus (dbus-run-session), so it never touches the developer's desktop session.
function(kelo_add_test name)
  cmake_parse_arguments(T "DBUS;QTEST" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kelo_warnings)
  # Shared test helpers are included as "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(NOT T_QTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(cmd $<TARGET_FILE:${name}>)
  if(T_DBUS)
    set(cmd dbus-run-session -- ${cmd})
    list(APPEND T_LABELS dbus)
  endif()
  add_test(NAME ${name} COMMAND ${cmd})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELO_MUSIC_BIN=${KELO_BIN_DIR}/kelo-music;KELO_BIN=${KELO_BIN_DIR}/kelo;KELO_MUSIC_SINK=fakesink sync=true;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
