# Warning flags for the project's own targets; third-party headers come in as system includes.
add_library(kelo_warnings INTERFACE)
target_compile_options(kelo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wnull-dereference -Wformat=2
  # A local that hides another local; clang has no local-only form, its -Wshadow is the nearest.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>
  # GCC 12 at -O2 reports maybe-uninitialized inside inlined ICU and Qt headers where nothing is
  # uninitialised; -Wuninitialized still catches the real cases.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
if(KELO_WERROR)
  target_compile_options(kelo_warnings INTERFACE -Werror)
endif()
