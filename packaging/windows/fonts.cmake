# SPDX-License-Identifier: MIT
# The fonts that ship with the Windows program, each family with the licence
# that lets it be passed on. A Windows machine may lack them, so the program
# brings its own: ui/common compiles the faces the windows use into the
# program (OMBRAFOT_BUNDLE_FONTS), and the licences go into licenses/.
#
# To ship one more face, add an ombrafot_windows_fonts() call below:
#   ombrafot_windows_fonts(LICENCE <licence file> AS <name in fonts/>
#                          FILES <font files...> [DEPENDS <targets...>])
# FILES may be made by the build (give the target that makes them in
# DEPENDS). Every file is copied at build time into
# ${OMBRAFOT_WINDOWS_FONT_DIR} (<build>/fonts), the flat folder the headless
# tests read as their system's fonts.
#
# The files are those the build found (OMBRAFOT_SANS_FONT and the others,
# cmake/OmbrafotSettings.cmake); OMBRAFOT_WINDOWS_FONT_SOURCES, where set,
# names a folder holding the same files under the same names and each
# licence under its name in fonts/.

function(ombrafot_windows_fonts)
    cmake_parse_arguments(ARG "" "LICENCE;AS" "FILES;DEPENDS" ${ARGN})
    if(NOT ARG_LICENCE OR NOT ARG_AS OR NOT ARG_FILES)
        message(FATAL_ERROR "ombrafot_windows_fonts: LICENCE, AS and FILES are all needed")
    endif()
    set(sources "")
    foreach(file IN LISTS ARG_FILES ARG_LICENCE)
        get_filename_component(name "${file}" NAME)
        if(file STREQUAL ARG_LICENCE)
            set(name "${ARG_AS}")
        endif()
        if(OMBRAFOT_WINDOWS_FONT_SOURCES AND EXISTS "${OMBRAFOT_WINDOWS_FONT_SOURCES}/${name}")
            set(file "${OMBRAFOT_WINDOWS_FONT_SOURCES}/${name}")
        elseif(NOT EXISTS "${file}" AND NOT ARG_DEPENDS)
            message(FATAL_ERROR "Font file \"${file}\" is missing (Debian: scripts/install-deps.sh windows; "
                                "elsewhere: set OMBRAFOT_WINDOWS_FONT_SOURCES)")
        endif()
        list(APPEND sources "${file}")
    endforeach()
    list(POP_BACK sources licence)

    set(copies "")
    foreach(font IN LISTS sources)
        get_filename_component(name "${font}" NAME)
        list(APPEND copies "${OMBRAFOT_WINDOWS_FONT_DIR}/${name}")
        add_custom_command(
            OUTPUT "${OMBRAFOT_WINDOWS_FONT_DIR}/${name}"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${font}" "${OMBRAFOT_WINDOWS_FONT_DIR}/${name}"
            DEPENDS "${font}" ${ARG_DEPENDS}
            VERBATIM)
    endforeach()
    install(FILES "${licence}" DESTINATION licenses RENAME "${ARG_AS}")

    string(MAKE_C_IDENTIFIER "${ARG_AS}" id)
    add_custom_target(ombrafot_windows_fonts_${id} ALL DEPENDS ${copies})
    if(ARG_DEPENDS)
        add_dependencies(ombrafot_windows_fonts_${id} ${ARG_DEPENDS})
    endif()
endfunction()

# MS Sans Serif's scalable stand-in, regular and bold.
ombrafot_windows_fonts(
    LICENCE "${OMBRAFOT_SANS_FONT_LICENCE}" AS LICENSE-Liberation.txt
    FILES "${OMBRAFOT_SANS_FONT}" "${OMBRAFOT_SANS_BOLD_FONT}")

# Book Antiqua's stand-in ("Errore!!!" is bold italic), with the family's
# other faces from the same folder.
get_filename_component(ombrafot_serif_dir "${OMBRAFOT_SERIF_BOLD_ITALIC_FONT}" DIRECTORY)
ombrafot_windows_fonts(
    LICENCE "${OMBRAFOT_SERIF_FONT_LICENCE}" AS LICENSE-TeX-Gyre.txt
    FILES
        "${ombrafot_serif_dir}/texgyrepagella-regular.otf"
        "${ombrafot_serif_dir}/texgyrepagella-bold.otf"
        "${ombrafot_serif_dir}/texgyrepagella-italic.otf"
        "${OMBRAFOT_SERIF_BOLD_ITALIC_FONT}")

# The pixel copies of the bitmap MS Sans Serif, LGPL 2.1 or later like the
# face they were made from.
ombrafot_windows_fonts(
    LICENCE "${PROJECT_SOURCE_DIR}/ui/common/fonts/COPYING" AS LICENSE-Ombrafot-Sans.txt
    FILES
        "${PROJECT_SOURCE_DIR}/ui/common/fonts/ombrafot-sans-8.ttf"
        "${PROJECT_SOURCE_DIR}/ui/common/fonts/ombrafot-sans-10.ttf")
install(FILES "${OMBRAFOT_LGPL_LICENCE}" DESTINATION licenses RENAME LGPL-2.1.txt)
