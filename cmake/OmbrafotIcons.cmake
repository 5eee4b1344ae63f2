# Window icons compiled in as pixel data, rendered at build time from their
# one drawing.
#
#   ombrafot_icon_pixels(<target> NAME <name> HEADER <file.h> SVG <drawing.svg> SIZES <px...>)
#
# Renders the drawing at each size with rsvg-convert (Debian's librsvg2-bin),
# turns the renderings into <file.h> in the target's build folder (included
# as "<file.h>") with ombrafot_iconpixels, and gives the target that header.
# The header defines ombrafot::icons::<name> for IconFromPixels() in
# ui/common/iconpixels.h.
function(ombrafot_icon_pixels target)
    cmake_parse_arguments(ARG "" "NAME;HEADER;SVG" "SIZES" ${ARGN})
    find_program(OMBRAFOT_RSVG_CONVERT rsvg-convert)
    if(NOT OMBRAFOT_RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to render the icons: "
                            "run scripts/install-deps.sh")
    endif()
    cmake_path(ABSOLUTE_PATH ARG_SVG BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE drawing)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_icons")
    set(header "${out_dir}/${ARG_HEADER}")
    set(renderings "")
    set(arguments "")
    foreach(size IN LISTS ARG_SIZES)
        set(png "${out_dir}/${ARG_HEADER}-${size}.png")
        add_custom_command(
            OUTPUT "${png}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
            COMMAND "${OMBRAFOT_RSVG_CONVERT}" --width ${size} --height ${size} --format png --output "${png}"
                    "${drawing}"
            DEPENDS "${drawing}"
            COMMENT "Rendering the ${size}x${size} window icon ${ARG_NAME}"
            VERBATIM)
        list(APPEND renderings "${png}")
        list(APPEND arguments "${size}=${png}")
    endforeach()
    add_custom_command(
        OUTPUT "${header}"
        COMMAND ombrafot_iconpixels "${header}" ${ARG_NAME} ${arguments}
        DEPENDS ombrafot_iconpixels ${renderings}
        COMMENT "Compiling the window icon ${ARG_NAME} into pixel data"
        VERBATIM)
    target_sources(${target} PRIVATE "${header}")
    target_include_directories(${target} PRIVATE "${out_dir}")
endfunction()
