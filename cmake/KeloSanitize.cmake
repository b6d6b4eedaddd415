# KELO_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer over every target.
# KELO_FUZZ: the same, with libFuzzer's coverage instrumentation, so the fuzz targets (fuzz/)
# are guided through the project's own code too; those targets link libFuzzer's main.
if(KELO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KELO_FUZZ needs clang (CC=clang CXX=clang++) for libFuzzer: the Debian "
    "packages clang and libclang-rt-14-dev (scripts/setup.sh installs them)")
endif()

set(kelo_sanitizers address,undefined)
if(KELO_FUZZ)
  set(kelo_sanitizers fuzzer-no-link,${kelo_sanitizers})
endif()
if(KELO_SANITIZE OR KELO_FUZZ)
  add_compile_options(-fsanitize=${kelo_sanitizers} -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# kelo_add_fuzzer(<name> SOURCES ... LIBS ...): the libFuzzer program fuzz-<name>.
function(kelo_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz-${name} ${F_SOURCES})
  target_link_libraries(fuzz-${name} PRIVATE ${F_LIBS} kelo_warnings)
  target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
endfunction()
