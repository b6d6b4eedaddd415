# The Linux install: both programs in bin, their man pages, the desktop entry, the AppStream
# metainfo, the icon as SVG and at the usual hicolor sizes, the copyright and the changelog; and a
# Debian package of the same files (cpack -G DEB).
include(GNUInstallDirs)

set(KELO_DEBIAN_REVISION 1)
set(KELO_DEBIAN_VERSION ${PROJECT_VERSION}-${KELO_DEBIAN_REVISION})
set(KELO_APPSTREAM_ID org.example.KeloHD)
set(KELO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kelo-hd)
set(kelo_data ${PROJECT_BINARY_DIR}/data)

kelo_find_program(KELO_GZIP gzip gzip)
# Draws the icon's PNG sizes from its SVG.
kelo_find_program(KELO_RSVG_CONVERT rsvg-convert librsvg2-bin)

# gzip -9n: the best compression, without the name and time stamp, as Debian wants.
function(kelo_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${KELO_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

# The metainfo and the changelog name the version and the release date.
execute_process(COMMAND date -u -R -d "${KELO_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE KELO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(KELO_METAINFO ${kelo_data}/${KELO_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/${KELO_APPSTREAM_ID}.metainfo.xml.in ${KELO_METAINFO}
  @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${kelo_data}/changelog.Debian @ONLY)

set(kelo_data_outputs)
kelo_gzip(${kelo_data}/changelog.Debian ${kelo_data}/changelog.Debian.gz)
list(APPEND kelo_data_outputs ${kelo_data}/changelog.Debian.gz)
foreach(page kelo kelo-music)
  kelo_gzip(${PROJECT_SOURCE_DIR}/data/man/${page}.1 ${kelo_data}/man/${page}.1.gz)
  list(APPEND kelo_data_outputs ${kelo_data}/man/${page}.1.gz)
endforeach()
set(KELO_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size ${KELO_ICON_SIZES})
  set(png ${kelo_data}/icons/${size}x${size}/kelo-hd.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kelo_data}/icons/${size}x${size}
    COMMAND ${KELO_RSVG_CONVERT} --width ${size} --height ${size} --format png
      --output ${png} ${PROJECT_SOURCE_DIR}/data/kelo-hd.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/kelo-hd.svg VERBATIM)
  list(APPEND kelo_data_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
file(MAKE_DIRECTORY ${kelo_data}/man)
add_custom_target(kelo_install_data ALL DEPENDS ${kelo_data_outputs})

install(TARGETS kelo kelo-music RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program kelo kelo-music)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ${kelo_data}/man/kelo.1.gz ${kelo_data}/man/kelo-music.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/kelo-hd.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/kelo-hd.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${kelo_data}/changelog.Debian.gz
  DESTINATION ${KELO_DOC_DIR})
# The package is not uploaded to Debian's archive, so its first changelog entry closes no
# intent-to-package bug.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelo-hd)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelo-hd)
set(CPACK_PACKAGE_VENDOR "Kelo HD")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "desktop music companion shaped like a 2009 portable media player")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelo HD developers <kelo-hd@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis above is the description's first line; these are the lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Kelo HD shows the music library on a replica of a portable media player
from 2009: one window shaped like the device, with a lock screen, a home
menu, a music hub of albums, artists, playlists, songs and genres, album
pages, now playing and settings.
.
It reads the music folder and drives playback in an MPRIS2 player on the
session bus: kelo-music, a headless GStreamer player that comes with it,
or another MPRIS2 player.")
# The shared libraries come from dpkg-shlibdeps; these are what the programs load at run time:
# Qt's platform, image and QML plugins and its own translations (the menus' key names),
# GStreamer's plugins for FLAC, MP3, Ogg Vorbis, Opus and the rest, the fonts and the symbol
# images loaded by path, and a session bus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6, \
qml6-module-qtquick, qml6-module-qtquick-shapes, qml6-module-qtquick-window, qml6-module-qtqml, \
qml6-module-qtqml-workerscript, qml6-module-qtquick-layouts, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, qt6-translations-l10n, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-libav, fonts-inter, fonts-dejavu-core, bootstrap-icons, \
default-dbus-session-bus | dbus-session-bus")
include(CPack)
