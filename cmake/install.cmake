# Where `cmake --install` puts the program and its files.
include(GNUInstallDirs)

# The program finds its plugin in ../lib/rideometrics from its own folder, whatever
# LIBDIR is on this system.
set(RIDEO_PLUGIN_DIR lib/rideometrics)
set(RIDEO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/rideometrics)
set(RIDEO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rideometrics)
set(RIDEO_INSTALL_ASSETS ${CMAKE_SOURCE_DIR}/assets/install)

install(TARGETS rideometrics RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded with dlopen, never run: not executable.
install(TARGETS rideometrics_sdl rideometrics_alsa rideometrics_chafa rideometrics_png LIBRARY DESTINATION ${RIDEO_PLUGIN_DIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS rideometrics_bluez LIBRARY DESTINATION ${RIDEO_PLUGIN_DIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${RIDEO_PICTURE_FILE} DESTINATION ${RIDEO_DATA_DIR})

install(FILES ${RIDEO_INSTALL_ASSETS}/rideometrics.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RIDEO_INSTALL_ASSETS}/org.rideometrics.rideometrics.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${RIDEO_ICON_SIZES})
  install(FILES ${RIDEO_ICON_DIR}/rideometrics-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME rideometrics.png)
endforeach()

# The manual page, its synopsis, options and environment from the option table (a test reads
# it back). Compressed as Debian's policy asks; man reads it either way. -n keeps the build
# reproducible.
find_program(RIDEO_GZIP gzip REQUIRED)
set(RIDEO_MANUAL_PAGE ${CMAKE_BINARY_DIR}/install/rideometrics.6)
set(RIDEO_MAN_PAGE ${RIDEO_MANUAL_PAGE}.gz)
add_custom_command(
  OUTPUT ${RIDEO_MANUAL_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
  COMMAND make_manual_page ${RIDEO_INSTALL_ASSETS}/rideometrics.6.in ${RIDEO_MANUAL_PAGE}
  DEPENDS make_manual_page ${RIDEO_INSTALL_ASSETS}/rideometrics.6.in
  COMMENT "Writing the manual page")
add_custom_command(
  OUTPUT ${RIDEO_MAN_PAGE}
  COMMAND ${RIDEO_GZIP} -9n -c ${RIDEO_MANUAL_PAGE} > ${RIDEO_MAN_PAGE}
  DEPENDS ${RIDEO_MANUAL_PAGE}
  COMMENT "Compressing the manual page")
add_custom_target(rideometrics_man_page ALL DEPENDS ${RIDEO_MAN_PAGE})
install(FILES ${RIDEO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  DESTINATION ${RIDEO_DOC_DIR})
# The pages and pictures the README links to, so that its links work where it is installed.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${RIDEO_DOC_DIR}
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
