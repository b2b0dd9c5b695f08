# `cpack` in a Release build folder: the Debian package rideometrics_<version>_amd64.deb.
set(RIDEO_DEBIAN_ASSETS ${CMAKE_SOURCE_DIR}/assets/debian)
set(RIDEO_CHANGELOG ${CMAKE_BINARY_DIR}/install/changelog.gz)
add_custom_command(
  OUTPUT ${RIDEO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
  COMMAND ${RIDEO_GZIP} -9n -c ${RIDEO_DEBIAN_ASSETS}/changelog > ${RIDEO_CHANGELOG}
  DEPENDS ${RIDEO_DEBIAN_ASSETS}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(rideometrics_changelog ALL DEPENDS ${RIDEO_CHANGELOG})
install(FILES ${RIDEO_DEBIAN_ASSETS}/copyright ${RIDEO_CHANGELOG} DESTINATION ${RIDEO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rideometrics)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The RIDEOMETRICS developers")
set(CPACK_PACKAGE_CONTACT "The RIDEOMETRICS developers <rideometrics@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workout coach for a stationary exercise bicycle")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A coach rather than a game: its program belongs in /usr/bin, on every user's PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plugin lives in a private folder; shlibdeps looks at it like any other library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
# Nettle is opened, not linked (web/sha256_library.h), so shlibdeps does not see it: its
# package is named here, as the machine that builds calls it.
execute_process(COMMAND dpkg-query -S "${RIDEO_NETTLE_FILE_REAL}" OUTPUT_VARIABLE RIDEO_NETTLE_OWNER
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[^:,]+" RIDEO_NETTLE_PACKAGE "${RIDEO_NETTLE_OWNER}")
if(RIDEO_NETTLE_PACKAGE)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${RIDEO_NETTLE_PACKAGE}")
endif()
# CPack puts the summary first and indents these lines itself.
set(CPACK_PACKAGE_DESCRIPTION
  "RIDEOMETRICS coaches up to seven riders on a stationary exercise bicycle.
Each rider has a training level from 1 to 12 that sets a target speed, the
length of the main workout and the number of workouts a week.

A workout is a timed ride of a warm-up, the main phase with pulse checks and
a cool-down, with an animated cyclist, a colour-coded phase panel and speaker
tones. It runs in a window (SDL2) when a display is reachable, otherwise in
the terminal it is started from.")
include(CPack)
