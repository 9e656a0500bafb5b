# What a distribution's package of the game holds beyond `cmake --install` of
# cmake/ParryInstall.cmake (the binary, the window module, the menu entry, the icons):
# the recordings' MIME type, the AppStream metainfo with screenshots the game draws,
# the manual page the game prints from its own --help text, and the Debian package
# (`cpack -G DEB`, which tools/package runs).

# The day this version was released: the metainfo's release and the manual page's
# date. Change it with the version in CMakeLists.txt.
set(PARRY_RELEASE_DATE "2027-01-02")
target_compile_definitions(parry-pirate PRIVATE PARRY_PIRATE_RELEASE_DATE="${PARRY_RELEASE_DATE}")

set(PARRY_APPSTREAM_ID "games.marrowick.ParryPirate")
# Where the screenshots are published: the metainfo names them there, and a software
# centre shows them from there. The pictures themselves are drawn by the game.
set(PARRY_SCREENSHOT_URL "https://marrowick.games/parry-pirate/screenshots"
  CACHE STRING "Web folder the package's screenshots are published in")
set(PARRY_PACKAGE_MAINTAINER "Parry Pirate developers <parry-pirate@marrowick.games>"
  CACHE STRING "The Debian package's Maintainer field")

# Recordings, by their first line and by name.
install(FILES "${PROJECT_SOURCE_DIR}/desktop/parry-pirate.mime.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME parry-pirate.xml)

# The manual page, printed by the game from the texts of its --help, compressed as
# Debian keeps manual pages.
set(parryManDirectory "${CMAKE_INSTALL_MANDIR}/man6")
install(CODE "
  set(page \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${parryManDirectory}/parry-pirate.6\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${parryManDirectory}\")
  message(STATUS \"Installing: \${page}.gz\")
  execute_process(COMMAND \"$<TARGET_FILE:parry-pirate>\" --man-page OUTPUT_FILE \"\${page}\" RESULT_VARIABLE printed)
  if(NOT printed EQUAL 0)
    message(FATAL_ERROR \"the game could not print its manual page\")
  endif()
  file(REMOVE \"\${page}.gz\")
  execute_process(COMMAND gzip -9n \"\${page}\" RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR \"gzip could not compress the manual page\")
  endif()
")

# parry_screenshot(NAME CAPTION FLAGS COMMANDS): one screenshot of the metainfo, drawn
# offscreen at 540x960 by the target parry_screenshots into screenshots/NAME.png of
# the build folder, on fresh saved progress, by the game started with FLAGS (a list)
# running the console COMMANDS (a list of lines) and then taking it.
set(parryScreenshotWidth 540)
set(parryScreenshotHeight 960)
set(parryScreenshotFolder "${PROJECT_BINARY_DIR}/screenshots")
set(PARRY_METAINFO_SCREENSHOTS "")
set(parryScreenshotCommands "")
function(parry_screenshot name caption flags commands)
  set(kind "")
  if(PARRY_METAINFO_SCREENSHOTS STREQUAL "")
    set(kind " type=\"default\"")
  endif()
  string(APPEND PARRY_METAINFO_SCREENSHOTS
    "    <screenshot${kind}>\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"${parryScreenshotWidth}\" height=\"${parryScreenshotHeight}\">"
    "${PARRY_SCREENSHOT_URL}/${name}.png</image>\n"
    "    </screenshot>\n")
  set(PARRY_METAINFO_SCREENSHOTS "${PARRY_METAINFO_SCREENSHOTS}" PARENT_SCOPE)
  set(script "${PROJECT_BINARY_DIR}/screenshot-scripts/${name}.txt")
  list(APPEND commands "screenshot ${parryScreenshotFolder}/${name}.png" "quit")
  list(JOIN commands "\n" lines)
  file(WRITE "${script}" "${lines}\n")
  set(progress "${PROJECT_BINARY_DIR}/screenshot-scripts/${name}-progress")
  list(APPEND parryScreenshotCommands
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${progress}"
    COMMAND "$<TARGET_FILE:parry-pirate>" --offscreen --size ${parryScreenshotWidth}x${parryScreenshotHeight}
            --data-dir "${progress}" --set consentAsked=1 --set tutorialComplete=1 ${flags} --script "${script}")
  set(parryScreenshotCommands "${parryScreenshotCommands}" PARENT_SCOPE)
endfunction()

parry_screenshot(menu "The main menu, with the pirate and the weapon you have equipped"
  "--seed;1;--set;gold=1250;--set;highscore=64" "frames 60")
parry_screenshot(fight "A run: a skeleton walks up the pier to the pirate"
  "--seed;1;--autoplay" "frames 225")
parry_screenshot(store "The store, where gold buys pirates and weapons"
  "--seed;1;--set;gold=1250" "frames 10;tap ItemStore;frames 60")

string(REGEX REPLACE "\n$" "" PARRY_METAINFO_SCREENSHOTS "${PARRY_METAINFO_SCREENSHOTS}")
set(parryMetainfo "${PROJECT_BINARY_DIR}/${PARRY_APPSTREAM_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/desktop/parry-pirate.metainfo.xml.in" "${parryMetainfo}" @ONLY)
install(FILES "${parryMetainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

add_custom_target(parry_screenshots
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${parryScreenshotFolder}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${parryScreenshotFolder}"
  ${parryScreenshotCommands}
  DEPENDS parry-pirate parry_sdl_module
  COMMENT "Drawing the metainfo's screenshots into ${parryScreenshotFolder}"
  VERBATIM)

# The Debian package. It has no maintainer scripts: the desktop's menus, icons, MIME
# types and manual pages are refreshed by the triggers of the packages that keep them,
# and the window module, opened by path, needs no ldconfig (which CPack would add for
# a library under /usr/lib when it looks for the dependencies itself). So they are
# found at `cpack` time by cmake/ParryPackageDepends.cmake: what the binary and the
# window module link, as dpkg-shlibdeps says, and libcurl, which the game opens by
# name at its first request.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parry-pirate)
set(CPACK_PACKAGE_VENDOR "Marrowick Games")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pirate-themed two-button arcade combat")
# The long description, under the summary line that CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Your pirate holds the pier while skeletons, squids, sharks, arrows and ghouls
come in from the right, and two buttons are all you have: attack and parry.
Each enemy needs its own answer. Kills drop gold for a store of pirates and
weapons; everything the game shows and plays is made by its own code.")
set(CPACK_PACKAGE_CONTACT "${PARRY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PARRY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marrowick.games/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PARRY_OPENED_BY_NAME "libcurl4")
set(CPACK_PARRY_LINKED_FILES "$<TARGET_FILE:parry-pirate>" "$<TARGET_FILE:parry_sdl_module>")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/ParryPackageDepends.cmake")
file(GENERATE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
  CONTENT "set(CPACK_PARRY_LINKED_FILES \"${CPACK_PARRY_LINKED_FILES}\")\ninclude(\"${PROJECT_SOURCE_DIR}/cmake/ParryPackageDepends.cmake\")\n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
