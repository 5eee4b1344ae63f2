# SPDX-License-Identifier: MIT
# The Windows program as one folder that runs where it is unpacked, on a
# machine without Qt: winombrafot.exe, the Qt libraries and plugins it loads,
# the compiler's runtime, Qt's Italian texts, the fonts, and a qt.conf that
# points Qt at them. Written out by hand because a Qt built for Windows on
# another system has no windeployqt; the same rules serve a Qt from the Qt
# installer.

# Qt looks for its plugins and translations relative to the folder qt.conf
# is in: the program's own.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/qt.conf"
    "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" DESTINATION .)

set(ombrafot_qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
# The native look: the Vista style up to Qt 6.6, renamed "modern" in later
# versions (which add a Windows 11 style beside it).
set(ombrafot_qt_plugins "Qt6::QWindowsIntegrationPlugin|platforms")
set(ombrafot_style_found OFF)
foreach(style IN ITEMS QWindowsVistaStylePlugin QModernWindowsStylePlugin QWindows11StylePlugin)
    if(TARGET Qt6::${style})
        list(APPEND ombrafot_qt_plugins "Qt6::${style}|styles")
        set(ombrafot_style_found ON)
    endif()
endforeach()
if(NOT ombrafot_style_found)
    message(FATAL_ERROR "This Qt has no Windows style plugin: the program would fall back to the Fusion look")
endif()
set(ombrafot_bundled_libraries "")
foreach(library IN LISTS ombrafot_qt_libraries)
    install(FILES "$<TARGET_FILE:${library}>" DESTINATION .)
    list(APPEND ombrafot_bundled_libraries "$<TARGET_FILE_NAME:${library}>")
endforeach()
foreach(entry IN LISTS ombrafot_qt_plugins)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 plugin)
    list(GET entry 1 folder)
    if(NOT TARGET ${plugin})
        message(FATAL_ERROR "This Qt has no ${plugin}: the Windows program cannot start without it")
    endif()
    install(FILES "$<TARGET_FILE:${plugin}>" DESTINATION "${folder}")
    list(APPEND ombrafot_bundled_libraries "${folder}/$<TARGET_FILE_NAME:${plugin}>")
endforeach()

# The compiler's runtime: MinGW's three libraries, or Microsoft's.
if(MINGW)
    foreach(runtime IN ITEMS libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(
            COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
            OUTPUT_VARIABLE found
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime} is")
        endif()
        install(FILES "${found}" DESTINATION .)
        list(APPEND ombrafot_bundled_libraries "${runtime}")
    endforeach()
elseif(MSVC)
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    include(InstallRequiredSystemLibraries)
endif()

# Installed as plain files, so `cmake --install --strip` (and CPack) would
# leave them as they are: strip them the same way the program is stripped.
if(CMAKE_STRIP AND NOT MSVC)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(library IN ITEMS ${ombrafot_bundled_libraries})
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${library}\")
            endforeach()
        endif()")
endif()

# Qt's own texts in Italian (the text boxes' context menu): the file is the
# same on every system, so Debian's qt6-translations-l10n serves here too.
find_file(OMBRAFOT_QTBASE_IT_QM qtbase_it.qm
    PATHS /usr/share/qt6/translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}"
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT OMBRAFOT_QTBASE_IT_QM)
    message(FATAL_ERROR "qtbase_it.qm is missing (Debian: qt6-translations-l10n; Qt installer: the Qt "
                        "translations); set OMBRAFOT_QTBASE_IT_QM to it")
endif()
install(FILES "${OMBRAFOT_QTBASE_IT_QM}" DESTINATION translations)

include("${CMAKE_CURRENT_LIST_DIR}/fonts.cmake")

# The program's licence, and the licences of the libraries that come with it.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
set(ombrafot_qt_licences "${QT6_INSTALL_PREFIX}/licenses/qtbase")
if(EXISTS "${ombrafot_qt_licences}")
    install(DIRECTORY "${ombrafot_qt_licences}/" DESTINATION licenses/Qt)
else()
    message(WARNING "No Qt licences at ${ombrafot_qt_licences}: put Qt's LICENSE files in licenses/Qt by hand")
endif()
if(MINGW)
    # Debian's copyright files of the MinGW-w64 runtime (winpthreads) and of
    # GCC's runtime libraries (with the GCC Runtime Library Exception).
    foreach(package IN ITEMS mingw-w64-x86-64-dev gcc-mingw-w64-base)
        if(EXISTS "/usr/share/doc/${package}/copyright")
            install(FILES "/usr/share/doc/${package}/copyright" DESTINATION licenses RENAME "${package}.txt")
        endif()
    endforeach()
endif()
