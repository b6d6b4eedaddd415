# KELO_HARDENING: Debian's hardening flags on every target, as dpkg-buildflags gives them with
# hardening=+all (fortified functions, the strong stack protector, format-string checks, full
# RELRO with immediate binding), so that the tested programs are the packaged ones. Sanitizer and
# fuzzing builds go without: they are for finding faults, and fortified functions need optimising.
option(KELO_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
set(KELO_HARDENED OFF)
if(NOT KELO_HARDENING OR KELO_SANITIZE OR KELO_FUZZ)
  return()
endif()

kelo_find_program(KELO_DPKG_BUILDFLAGS dpkg-buildflags dpkg-dev)

# The flags dpkg-buildflags gives for `kind`, without the debug and optimisation levels (the build
# type chooses those) and without the source-path mappings (debuggers find the sources where they were built).
function(kelo_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
      "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
      "DEB_${kind}_MAINT_STRIP=-g -O2"
      ${KELO_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

kelo_dpkg_buildflags(CPPFLAGS kelo_hardening_cppflags)
kelo_dpkg_buildflags(CXXFLAGS kelo_hardening_cxxflags)
kelo_dpkg_buildflags(LDFLAGS kelo_hardening_ldflags)
# _FORTIFY_SOURCE needs an optimised build; an unoptimised one warns and fortifies nothing.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${kelo_hardening_cppflags}>"
  ${kelo_hardening_cxxflags})
add_link_options(${kelo_hardening_ldflags})
set(KELO_HARDENED ON)
message(STATUS "Hardening: ${kelo_hardening_cppflags} ${kelo_hardening_cxxflags} "
  "${kelo_hardening_ldflags}")
