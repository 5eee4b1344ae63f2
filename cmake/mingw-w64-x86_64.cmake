# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and the rest of the C++ threading library need).
#
# Used twice: to build Qt itself for Windows, and to build the program against
# that Qt. For the second, OMBRAFOT_WINDOWS_QT_PREFIX names the Windows Qt's
# install folder; its packages, libraries and headers are then found there and
# in the MinGW sysroot only, never on the build machine. Programs (moc, uic,
# rcc, the compilers) always come from the build machine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMBRAFOT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMBRAFOT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRAFOT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRAFOT_MINGW_TRIPLET}-windres)

# try_compile() projects read the toolchain file again: hand the Qt folder on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMBRAFOT_WINDOWS_QT_PREFIX)
if(NOT OMBRAFOT_WINDOWS_QT_PREFIX AND DEFINED ENV{OMBRAFOT_WINDOWS_QT_PREFIX})
    set(OMBRAFOT_WINDOWS_QT_PREFIX "$ENV{OMBRAFOT_WINDOWS_QT_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${OMBRAFOT_MINGW_TRIPLET})
if(OMBRAFOT_WINDOWS_QT_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${OMBRAFOT_WINDOWS_QT_PREFIX}")
    list(APPEND CMAKE_PREFIX_PATH "${OMBRAFOT_WINDOWS_QT_PREFIX}")
    # The host tools of the same Qt version, from Debian's own Qt.
    set(QT_HOST_PATH /usr CACHE PATH "Host Qt (moc, uic, rcc)")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake packages")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
