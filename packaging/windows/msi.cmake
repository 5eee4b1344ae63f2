# SPDX-License-Identifier: MIT
# Makes the Windows installer, winombrafot-<version>-win64.msi. Run by cpack
# (its External generator, CPACK_EXTERNAL_PACKAGE_SCRIPT) once it has
# installed the build's install rules into its staging folder: the MSI holds
# exactly the files the ZIP holds, listed by wixl-heat and built with wixl
# from winombrafot.wxs.
#
# The version, publisher, contact and home page are cpack's, the same the
# .deb carries; `cpack -D CPACK_PACKAGE_VERSION=...` makes a package of
# another version from the same files (the upgrade test does).

foreach(tool IN ITEMS WIXL WIXL_HEAT)
    if(NOT CPACK_OMBRAFOT_${tool})
        message(FATAL_ERROR "The MSI needs wixl and wixl-heat (Debian package wixl): run scripts/install-deps.sh windows")
    endif()
endforeach()

set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${staged}/winombrafot.exe")
    message(FATAL_ERROR "cpack staged no winombrafot.exe in ${staged}")
endif()

# Windows Installer compares versions of up to three numbers, the first two
# at most 255, the third at most 65535.
set(version "${CPACK_PACKAGE_VERSION}")
if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)(\\.([0-9]+))?$"
   OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_4 GREATER 65535)
    message(FATAL_ERROR "'${version}' is no version an MSI can carry (major.minor[.build], at most 255.255.65535)")
endif()

set(work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# Every staged file, in a stable order, relative to the staging folder.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
list(SORT files)
list(JOIN files "\n" file_list)
file(WRITE "${work}/files.txt" "${file_list}\n")
execute_process(
    COMMAND "${CPACK_OMBRAFOT_WIXL_HEAT}" --prefix "" --directory-ref INSTALLDIR --var var.SourceDir
            --component-group ProgramFiles --win64
    INPUT_FILE "${work}/files.txt"
    OUTPUT_FILE "${work}/files.wxs"
    ERROR_VARIABLE heat_errors
    RESULT_VARIABLE heat_status)
if(NOT heat_status EQUAL 0)
    message(FATAL_ERROR "wixl-heat failed (${heat_status}): ${heat_errors}")
endif()

# wixl finds no file given by an absolute path: everything it reads is named
# relative to the folder it runs in.
file(RELATIVE_PATH source_dir "${work}" "${staged}")
file(COPY_FILE "${CPACK_OMBRAFOT_WINDOWS_ICON}" "${work}/winombrafot.ico")
file(COPY_FILE "${CPACK_OMBRAFOT_MSI_SOURCE}" "${work}/winombrafot.wxs")
set(msi "${CPACK_PACKAGE_NAME}-${version}-win64.msi")
execute_process(
    COMMAND "${CPACK_OMBRAFOT_WIXL}" --arch x64
            -D "SourceDir=${source_dir}" -D Win64=yes
            -D "Version=${version}"
            -D "Manufacturer=${CPACK_PACKAGE_VENDOR}"
            -D "Contact=${CPACK_PACKAGE_CONTACT}"
            -D "HomePage=${CPACK_PACKAGE_HOMEPAGE_URL}"
            -D "Summary=${CPACK_OMBRAFOT_MSI_COMMENT}"
            -D IconFile=winombrafot.ico
            --output "${msi}" winombrafot.wxs files.wxs
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE wixl_output
    ERROR_VARIABLE wixl_output
    RESULT_VARIABLE wixl_status)
if(NOT wixl_status EQUAL 0 OR NOT EXISTS "${work}/${msi}")
    message(FATAL_ERROR "wixl failed (${wixl_status}):\n${wixl_output}")
endif()

# cpack copies it into the folder it puts its packages in.
set(CPACK_EXTERNAL_BUILT_PACKAGES "${work}/${msi}")
