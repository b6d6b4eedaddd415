# Every external dependency is found here once, so that the sub-projects only link targets.
find_package(PkgConfig REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
find_package(SQLite3 REQUIRED)
pkg_check_modules(TagLib REQUIRED IMPORTED_TARGET taglib)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(GStreamer REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-base-1.0 gstreamer-audio-1.0 gstreamer-pbutils-1.0)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Qml Quick Multimedia Test Concurrent)
qt_standard_project_setup()

if(KELO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KELO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
