# SPDX-License-Identifier: MIT
# Writes the static site: run by the build (web/CMakeLists.txt) as
#   cmake -DSOURCE_DIR=... -DPROGRAM_DIR=... -DPROGRAM=... -DICON=...
#         -DSITE_DIR=... -DRSVG_CONVERT=... [-DLICENCES=NAME=PATH|...]
#         -P make-site.cmake
#
# The site is written afresh into a folder beside SITE_DIR and then put in
# its place, so that a server serving SITE_DIR never sees half a site.
cmake_minimum_required(VERSION 3.24)

set(background_color "#1d1e22")
set(theme_color "#000000")

set(staging "${SITE_DIR}.new")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}/icons" "${staging}/licenses")

foreach(suffix IN ITEMS js wasm)
    file(COPY_FILE "${PROGRAM_DIR}/${PROGRAM}.${suffix}" "${staging}/${PROGRAM}.${suffix}")
endforeach()
file(SIZE "${staging}/${PROGRAM}.wasm" wasm_size)

file(COPY_FILE "${ICON}" "${staging}/icons/winombrafot.svg")
foreach(pixels IN ITEMS 192 512)
    execute_process(
        COMMAND "${RSVG_CONVERT}" --width ${pixels} --height ${pixels} --format png
            --output "${staging}/icons/winombrafot-${pixels}.png" "${ICON}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "rsvg-convert failed on ${ICON}: ${status}")
    endif()
endforeach()

if(LICENCES)
    string(REPLACE "|" ";" licences "${LICENCES}")
    foreach(pair IN LISTS licences)
        string(REGEX MATCH "^[^=]*" name "${pair}")
        string(REGEX REPLACE "^[^=]*=" "" path "${pair}")
        if(IS_DIRECTORY "${path}")
            file(COPY "${path}/" DESTINATION "${staging}/licenses/${name}")
        else()
            file(COPY_FILE "${path}" "${staging}/licenses/${name}")
        endif()
    endforeach()
endif()

# The page and the manifest.
set(THEME_COLOR "${theme_color}")
set(BACKGROUND_COLOR "${background_color}")
set(WASM_SIZE "${wasm_size}")
configure_file("${SOURCE_DIR}/index.html" "${staging}/index.html" @ONLY)
configure_file("${SOURCE_DIR}/manifest.webmanifest.in" "${staging}/manifest.webmanifest" @ONLY)

# What the service worker keeps: the page (under both its names) and every
# file it loads. The cache's name is a hash of them all, so that any change
# makes a new version.
set(cached index.html ${PROGRAM}.js ${PROGRAM}.wasm manifest.webmanifest
    icons/winombrafot.svg icons/winombrafot-192.png icons/winombrafot-512.png)
set(hashes "")
foreach(file IN LISTS cached)
    file(SHA256 "${staging}/${file}" hash)
    string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING "${site_hash}" 0 16 SITE_HASH)
set(SITE_FILES "\"./\"")
foreach(file IN LISTS cached)
    string(APPEND SITE_FILES ", \"${file}\"")
endforeach()
configure_file("${SOURCE_DIR}/sw.js.in" "${staging}/sw.js" @ONLY)
file(WRITE "${staging}/version.txt" "${SITE_HASH}\n")

file(REMOVE_RECURSE "${SITE_DIR}")
file(RENAME "${staging}" "${SITE_DIR}")
