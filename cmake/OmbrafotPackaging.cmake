# SPDX-License-Identifier: MIT
# Installing and packaging: the program, its menu entry, its AppStream
# metainfo and its icons in the standard places, and the packages CPack makes
# from them (a .deb on Linux). Included from the top level after app/, so that
# the program's target exists; the files themselves live in packaging/.

include(GNUInstallDirs)

# The settings the packages carry (OMBRAFOT_APP_ID, OMBRAFOT_HOMEPAGE_URL,
# OMBRAFOT_MAINTAINER...) are in cmake/OmbrafotSettings.cmake.

# The one drawing every raster icon of the program is made from.
set(OMBRAFOT_APP_ICON_SVG "${PROJECT_SOURCE_DIR}/ui/main/icons/winombrafot.svg")

set(OMBRAFOT_DESKTOP_FILE "${PROJECT_BINARY_DIR}/packaging/${OMBRAFOT_APP_ID}.desktop")
set(OMBRAFOT_METAINFO_FILE "${PROJECT_BINARY_DIR}/packaging/${OMBRAFOT_APP_ID}.metainfo.xml")
set(OMBRAFOT_WINDOWS_ICON "${PROJECT_SOURCE_DIR}/packaging/windows/winombrafot.ico")
# The flat folder the build copies the Windows program's bundled fonts into
# (see packaging/windows/fonts.cmake), where the tests in the build tree
# find them too.
set(OMBRAFOT_WINDOWS_FONT_DIR "${PROJECT_BINARY_DIR}/fonts")
set(OMBRAFOT_MACOS_ICON "${PROJECT_SOURCE_DIR}/packaging/macos/winombrafot.icns")
set(OMBRAFOT_HICOLOR_SIZES 16 32 48 256)

add_subdirectory("${PROJECT_SOURCE_DIR}/packaging" "${PROJECT_BINARY_DIR}/packaging")

# --- CPack --------------------------------------------------------------------

set(CPACK_PACKAGE_NAME "winombrafot")
set(CPACK_PACKAGE_VENDOR "The Win Ombrafot developers")
set(CPACK_PACKAGE_CONTACT "${OMBRAFOT_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exposure times for photographing a solar eclipse")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Win Ombrafot tells a photographer which shutter time to set when photographing\n"
    "a solar eclipse, from the ISO, the f-number, the filter and the phase of the\n"
    "eclipse. A second window combines up to eight stacked filters into one\n"
    "exposure factor and density. The interface is in Italian.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${OMBRAFOT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Win Ombrafot")
set(CPACK_PACKAGE_EXECUTABLES "winombrafot" "Win Ombrafot")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# Whatever users of a package see of the build's settings, handed to cpack,
# which warns when one is still a placeholder (cmake/OmbrafotPlaceholders.cmake).
foreach(setting IN ITEMS CONTACT_EMAIL HOMEPAGE_URL SCREENSHOT_BASE_URL MAINTAINER APP_ID)
    set(CPACK_OMBRAFOT_${setting} "${OMBRAFOT_${setting}}")
endforeach()
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/OmbrafotPlaceholders.cmake")

if(WIN32)
    # One folder, winombrafot-<version>-win64, that runs where it is unpacked;
    # and the installer, winombrafot-<version>-win64.msi, of the same files
    # (packaging/windows/msi.cmake, run by cpack on the files it staged).
    set(CPACK_GENERATOR "ZIP;External")
    set(CPACK_PACKAGE_FILE_NAME "winombrafot-${PROJECT_VERSION}-win64")
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/packaging/windows/msi.cmake")
    find_program(OMBRAFOT_WIXL wixl)
    find_program(OMBRAFOT_WIXL_HEAT wixl-heat)
    set(CPACK_OMBRAFOT_WIXL "${OMBRAFOT_WIXL}")
    set(CPACK_OMBRAFOT_WIXL_HEAT "${OMBRAFOT_WIXL_HEAT}")
    set(CPACK_OMBRAFOT_MSI_SOURCE "${PROJECT_SOURCE_DIR}/packaging/windows/winombrafot.wxs")
    set(CPACK_OMBRAFOT_WINDOWS_ICON "${OMBRAFOT_WINDOWS_ICON}")
    # The shortcut's tooltip, in the program's language, as the menu entry's.
    set(CPACK_OMBRAFOT_MSI_COMMENT "Trova il tempo di esposizione per fotografare un'eclissi di Sole")
elseif(APPLE)
    set(CPACK_GENERATOR "DragNDrop")
else()
    set(CPACK_GENERATOR "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
endif()

# Debian 12. The libraries the program links (Qt 6 Core, Gui and Widgets, the
# C++ runtime) are found by dpkg-shlibdeps with the versions they need; on
# Debian libqt6gui6 also ships the X11 platform plugin the windows open with
# (qt6-qpa-plugins holds only the VNC platform and TUIO touch input, which the
# program does not use), and the Wayland one comes with qt6-wayland. What
# dpkg-shlibdeps cannot see is listed by hand: the Italian texts of the
# toolkit's own buttons, and the fonts the windows were laid out for and
# their stand-ins.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMBRAFOT_MAINTAINER}")
set(ombrafot_deb_depends
    "qt6-translations-l10n"
    "fonts-wine"
    "fonts-liberation2"
    "fonts-texgyre | fonts-urw-base35")
find_program(OMBRAFOT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(OMBRAFOT_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    list(PREPEND ombrafot_deb_depends
        "libc6 (>= 2.34)" "libstdc++6 (>= 12)" "libgcc-s1 (>= 3.0)"
        "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)")
endif()
list(JOIN ombrafot_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
