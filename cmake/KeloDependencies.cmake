# Every external dependency is found here once, so that the sub-projects only link targets. What
# is missing fails the configuration with the Debian packages that bring it (scripts/setup.sh
# installs them all).

# kelo_missing(<what> <debian packages>): stops the configuration, naming what to install.
function(kelo_missing what packages)
  message(FATAL_ERROR "${what} not found: install the Debian package(s) ${packages} "
    "(scripts/setup.sh installs everything the build and the tests need)")
endfunction()

# kelo_find_package(<debian packages> <find_package arguments...>)
macro(kelo_find_package packages name)
  find_package(${name} ${ARGN})
  if(NOT ${name}_FOUND)
    kelo_missing("${name} ${ARGN}" "${packages}")
  endif()
endmacro()

# kelo_find_program(<variable> <program> <debian package> [find_program options...])
function(kelo_find_program variable program package)
  find_program(${variable} ${program} ${ARGN})
  if(NOT ${variable})
    kelo_missing("the program ${program}" "${package}")
  endif()
endfunction()

# kelo_pkg_check_modules(<prefix> <debian packages> <modules...>): imported target PkgConfig::<prefix>.
macro(kelo_pkg_check_modules prefix packages)
  pkg_check_modules(${prefix} IMPORTED_TARGET ${ARGN})
  if(NOT ${prefix}_FOUND)
    kelo_missing("pkg-config modules ${ARGN}" "${packages}")
  endif()
endmacro()

kelo_find_package(pkg-config PkgConfig)
kelo_find_package(libicu-dev ICU 72 COMPONENTS uc i18n)
kelo_find_package(libsqlite3-dev SQLite3)
kelo_pkg_check_modules(TagLib libtag1-dev taglib)
kelo_pkg_check_modules(XCB libxcb1-dev xcb)
kelo_pkg_check_modules(XCBShape libxcb-shape0-dev xcb-shape)
kelo_pkg_check_modules(XCBInput libxcb-xinput-dev xcb-xinput)
kelo_pkg_check_modules(GStreamer "libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev"
  gstreamer-1.0 gstreamer-base-1.0 gstreamer-audio-1.0 gstreamer-pbutils-1.0)

kelo_find_package("qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-svg-dev \
qt6-tools-dev qt6-l10n-tools" Qt6 6.4 COMPONENTS Core Gui Widgets DBus Qml Quick QuickControls2
  Multimedia Svg Test Concurrent LinguistTools)
qt_standard_project_setup()

if(KELO_BUILD_TESTS)
  kelo_find_package("googletest libgtest-dev libgmock-dev" GTest)
  # Debian's own interpreter, whatever else PATH offers.
  kelo_find_program(KELO_SYSTEM_PYTHON python3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
endif()
if(KELO_BUILD_BENCH)
  kelo_find_package(libbenchmark-dev benchmark)
endif()
