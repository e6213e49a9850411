# Installing the game like any desktop program, and its Debian package.
#
# Installed tree, under any prefix, where Debian's policy puts a game:
#   games/kletomir                          launcher on the PATH: enters the data folder, runs the program
#   lib/games/kletomir/kletomir, rana.aal   the program with the frog's actor library beside it
#   share/games/kletomir/bg.dat             the menu's background, read from the working folder
#   share/applications, share/icons/hicolor, share/metainfo   the desktop's entry, icons and metadata
# Nothing in it is written at run time; the game keeps no files.

include(GNUInstallDirs)

# The package is in section games, so it follows Debian's games policy: the command
# in games/, static data in share/games/<package>, private programs in lib/games/<package>.
set(KLETOMIR_INSTALL_BINDIR "games" CACHE STRING "Folder of the launcher, under the prefix")
set(KLETOMIR_INSTALL_PROGRAMDIR "lib/games/kletomir" CACHE STRING "Folder of the program and its actor library, under the prefix")
set(KLETOMIR_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/kletomir" CACHE STRING "Folder of bg.dat, under the prefix")
# AppStream names the application by a reverse domain name. The metadata point to the
# screenshot at <homepage>/screenshots/main-menu.png: publish packaging/screenshots/ there.
set(KLETOMIR_APP_ID "org.example.kletomir" CACHE STRING "AppStream component id")
set(KLETOMIR_HOMEPAGE "https://kletomir.example.org" CACHE STRING "Project homepage, also the base of the screenshot's address")
# The release PROJECT_VERSION names; change both together.
set(KLETOMIR_RELEASE_DATE "2026-12-22")
set(KLETOMIR_MAINTAINER "Kletomir maintainers <maintainers@users.noreply.c-seed-9157cd79.example>")

foreach(dir KLETOMIR_INSTALL_BINDIR KLETOMIR_INSTALL_PROGRAMDIR KLETOMIR_INSTALL_DATADIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} must be relative to the install prefix, so the installed tree can move")
    endif()
endforeach()

# The launcher finds the other folders from its own: paths relative to bin/.
set(packaging_out "${CMAKE_BINARY_DIR}/packaging")
file(RELATIVE_PATH KLETOMIR_BIN_TO_DATA "/${KLETOMIR_INSTALL_BINDIR}" "/${KLETOMIR_INSTALL_DATADIR}")
file(RELATIVE_PATH KLETOMIR_BIN_TO_PROGRAM "/${KLETOMIR_INSTALL_BINDIR}" "/${KLETOMIR_INSTALL_PROGRAMDIR}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/kletomir.in" "${packaging_out}/kletomir" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/kletomir.metainfo.xml.in"
    "${packaging_out}/${KLETOMIR_APP_ID}.metainfo.xml" @ONLY)
set(KLETOMIR_DESKTOP_FILE "${CMAKE_CURRENT_LIST_DIR}/kletomir.desktop")
set(KLETOMIR_METAINFO_FILE "${packaging_out}/${KLETOMIR_APP_ID}.metainfo.xml")

install(TARGETS kletomir RUNTIME DESTINATION "${KLETOMIR_INSTALL_PROGRAMDIR}")
install(FILES "${KLETOMIR_GAME_DIR}/rana.aal" DESTINATION "${KLETOMIR_INSTALL_PROGRAMDIR}")
install(FILES "${KLETOMIR_GAME_DIR}/bg.dat" DESTINATION "${KLETOMIR_INSTALL_DATADIR}")
install(PROGRAMS "${packaging_out}/kletomir" DESTINATION "${KLETOMIR_INSTALL_BINDIR}")
install(FILES "${KLETOMIR_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KLETOMIR_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# Rendered at build time into the hicolor layout: every size and the scalable picture.
install(DIRECTORY "${KLETOMIR_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
    FILES_MATCHING PATTERN "kletomir.png" PATTERN "kletomir.svg")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The package's changelog, in Debian's format, compressed as Debian wants it.
add_custom_command(OUTPUT "${packaging_out}/changelog.Debian.gz"
    COMMAND gzip -9nc "${CMAKE_CURRENT_LIST_DIR}/changelog" > "${packaging_out}/changelog.Debian.gz"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/changelog"
    VERBATIM)
add_custom_target(kletomir_changelog ALL DEPENDS "${packaging_out}/changelog.Debian.gz")
install(FILES "${packaging_out}/changelog.Debian.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The one lintian tag that does not fit a package made outside Debian's archive.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
    RENAME kletomir)
# Manual pages are installed compressed, without a time stamp in the gzip header.
add_custom_command(OUTPUT "${packaging_out}/kletomir.6.gz"
    COMMAND gzip -9nc "${CMAKE_CURRENT_LIST_DIR}/kletomir.6" > "${packaging_out}/kletomir.6.gz"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/kletomir.6"
    VERBATIM)
add_custom_target(kletomir_manpage ALL DEPENDS "${packaging_out}/kletomir.6.gz")
install(FILES "${packaging_out}/kletomir.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The Debian package: `make package`. Its dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kletomir")
set(CPACK_PACKAGE_VENDOR "Kletomir maintainers")
set(CPACK_PACKAGE_CONTACT "${KLETOMIR_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KLETOMIR_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coordinates game for children")
# Debian wants the description's lines shorter than 80 characters: wrapped here by hand.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Kletomir teaches children to read and write the coordinates of a point"
    "on a squared board with a numbered X axis along the bottom and a numbered"
    "Y axis along the left side. In one exercise the child types the"
    "coordinates of the pictures on the board, in the other the child puts"
    "each picture into the cell with the given coordinates. A frog praises"
    "the right answers and counts the mistakes. Three levels of difficulty."
    "All texts are in Russian.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLETOMIR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the windows ask for resolve to these; without them the game still runs, in other fonts.
# The Qt speech library the game links comes in through shlibdeps; the speech-dispatcher
# engine with its Russian voice lets Dorize speak, and without it the game is silent. Qt's
# translations put Qt's own texts (the table editor's menu) in Russian; without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation2, fonts-dejavu-core, qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
