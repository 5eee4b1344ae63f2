# SPDX-License-Identifier: MIT
# Every option and cache setting of the build, in one place. Set them with
# -D<NAME>=<value> when configuring (docs/building.md).

# --- What is built ---------------------------------------------------------

option(OMBRAFOT_BUILD_UI "Build the windows and the program (needs Qt 6)" ON)
option(OMBRAFOT_BUILD_BENCHMARKS "Build the benchmarks (needs Google Benchmark)" ON)
option(OMBRAFOT_WERROR "Treat compiler warnings as errors" OFF)
option(OMBRAFOT_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OMBRAFOT_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang++)" OFF)
set(OMBRAFOT_FUZZ_RUNS 200000 CACHE STRING "Inputs each fuzz target tries when run as a test")
set(OMBRAFOT_FUZZ_SEED 1 CACHE STRING "Random seed of the fuzz tests (0 for a new one each run)")

# The tests are CTest's BUILD_TESTING (on unless set off). OMBRAFOT_BUILD_TESTS,
# its former name, is still taken: it sets BUILD_TESTING and is then dropped,
# so that a later -DBUILD_TESTING is not overruled by it.
if(DEFINED OMBRAFOT_BUILD_TESTS)
    set(BUILD_TESTING "${OMBRAFOT_BUILD_TESTS}" CACHE BOOL "Build the tests" FORCE)
    unset(OMBRAFOT_BUILD_TESTS CACHE)
endif()

# --- What the windows show -------------------------------------------------

set(OMBRAFOT_CREDIT_CAPTION "Win Ombrafot" CACHE STRING
    "Caption of the credit line shown at the foot of both windows")
set(OMBRAFOT_CREDIT_TOOLTIP "Win Ombrafot v${PROJECT_VERSION}" CACHE STRING
    "Tooltip of the credit line: the author's contact details")
set(OMBRAFOT_CONTACT_EMAIL "ombrafot@example.org" CACHE STRING
    "Contact e-mail address shown in the exit message")
set(OMBRAFOT_APP_ID "org.example.WinOmbrafot" CACHE STRING
    "Reverse-DNS application id: names the menu entry, the metainfo and the icon")

# --- The packages ----------------------------------------------------------

set(OMBRAFOT_HOMEPAGE_URL "https://example.org/winombrafot" CACHE STRING
    "Project home page, shown by software centres")
set(OMBRAFOT_SCREENSHOT_BASE_URL "${OMBRAFOT_HOMEPAGE_URL}/docs" CACHE STRING
    "Web address that serves the repository's docs/ folder, where the screenshots are, for software centres")
set(OMBRAFOT_MAINTAINER "The Win Ombrafot developers <${OMBRAFOT_CONTACT_EMAIL}>" CACHE STRING
    "Maintainer named in the packages")

# --- The fonts -------------------------------------------------------------

# Windows' font engines refuse the bitmap-only MS Sans Serif file the Linux
# program loads, and Windows has neither it nor the scalable stand-ins; a web
# page has no fonts of the system to load at all. So there the program
# carries them (ui/common). Elsewhere the option serves to test this route.
if(WIN32 OR EMSCRIPTEN)
    set(ombrafot_bundle_fonts_default ON)
else()
    set(ombrafot_bundle_fonts_default OFF)
endif()
option(OMBRAFOT_BUNDLE_FONTS "Compile the windows' fonts into the program (the Windows and web route)"
    ${ombrafot_bundle_fonts_default})

# The font files the build uses, looked for in the build machine's data
# folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share) under the
# folders the distributions install them in. Each is a cache variable: set it
# to another file, or to an empty string to go without.
#   ombrafot_find_font(<variable> <file name> <description> <subfolders...>)
set(ombrafot_data_dirs "$ENV{XDG_DATA_DIRS}")
if(ombrafot_data_dirs)
    string(REPLACE ":" ";" ombrafot_data_dirs "${ombrafot_data_dirs}")
else()
    set(ombrafot_data_dirs /usr/local/share /usr/share)
endif()
function(ombrafot_find_font variable name description)
    find_file(${variable} "${name}" PATHS ${ombrafot_data_dirs} PATH_SUFFIXES ${ARGN}
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "${description}")
    if(NOT ${variable})
        message(WARNING "${name} not found (${description}); set ${variable} to its path")
    endif()
endfunction()

# The bitmap MS Sans Serif the Linux program draws with where the screen is
# at the layout's scale (Debian's fonts-wine); the pixel faces' generator
# reads it too. A web page cannot read the build machine's files.
if(NOT WIN32 AND NOT EMSCRIPTEN)
    ombrafot_find_font(OMBRAFOT_BITMAP_SANS_FONT ms_sans_serif.ttf
        "the bitmap MS Sans Serif, of Wine's fonts" wine/fonts wine/fonts/windows)
endif()

# The scalable stand-ins compiled in with OMBRAFOT_BUNDLE_FONTS, for bold
# and for "Errore!!!" in Book Antiqua (Liberation Sans, TeX Gyre Pagella).
if(OMBRAFOT_BUNDLE_FONTS)
    set(liberation_dirs fonts/truetype/liberation2 fonts/truetype/liberation fonts/liberation-sans fonts/TTF)
    set(texgyre_dirs texmf/fonts/opentype/public/tex-gyre texmf-dist/fonts/opentype/public/tex-gyre
        fonts/opentype/tex-gyre fonts/OTF)
    ombrafot_find_font(OMBRAFOT_SANS_FONT LiberationSans-Regular.ttf
        "the stand-in for MS Sans Serif" ${liberation_dirs})
    ombrafot_find_font(OMBRAFOT_SANS_BOLD_FONT LiberationSans-Bold.ttf
        "the stand-in for MS Sans Serif bold" ${liberation_dirs})
    ombrafot_find_font(OMBRAFOT_SERIF_BOLD_ITALIC_FONT texgyrepagella-bolditalic.otf
        "the stand-in for Book Antiqua bold italic" ${texgyre_dirs})
endif()

# What the Windows program ships beside its compiled-in faces
# (packaging/windows/fonts.cmake): the stand-ins' regular, bold and italic
# faces, found beside those above, and the licences that let them be passed
# on. OMBRAFOT_WINDOWS_FONT_SOURCES names a folder that holds them all under
# their file names instead, for a machine without these packages.
if(WIN32)
    set(OMBRAFOT_WINDOWS_FONT_SOURCES "" CACHE PATH
        "Folder holding the bundled fonts and their licences, when they are not found in the data folders")
    ombrafot_find_font(OMBRAFOT_SANS_FONT_LICENCE copyright
        "the licence of Liberation Sans" doc/fonts-liberation2 doc/fonts-liberation licenses/liberation-fonts)
    ombrafot_find_font(OMBRAFOT_SERIF_FONT_LICENCE copyright
        "the licence of TeX Gyre Pagella" doc/fonts-texgyre licenses/texlive-tex-gyre)
    ombrafot_find_font(OMBRAFOT_LGPL_LICENCE LGPL-2.1
        "the text of the LGPL 2.1, the pixel faces' licence" common-licenses licenses/common)
endif()
