# The Linux install: both programs in bin, the desktop entry and the scalable icon in share, and
# a Debian package of the same files (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS kelo kelo-music RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/kelo-hd.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/kelo-hd.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelo-hd)
set(CPACK_PACKAGE_VENDOR "Kelo HD")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Desktop music companion shaped like a 2009 portable media player")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelo HD developers <kelo-hd@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Desktop music companion shaped like a 2009 portable media player\n Kelo HD browses the music folder and drives playback in an MPRIS2 player on the\n session bus: kelo-music, a headless GStreamer player that comes with it.")
# The shared libraries come from dpkg-shlibdeps; these are what the programs load at run time:
# Qt's platform, image and QML plugins, GStreamer's plugins, the fonts and the symbol images
# loaded by path, and a session bus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, libqt6svg6, \
qml6-module-qtquick, qml6-module-qtquick-shapes, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, qml6-module-qtquick-layouts, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-libav, fonts-inter, fonts-dejavu-core, bootstrap-icons, dbus")
include(CPack)
