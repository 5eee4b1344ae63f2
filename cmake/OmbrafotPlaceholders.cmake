# SPDX-License-Identifier: MIT
# Read by cpack (CPACK_PROJECT_CONFIG_FILE) each time it makes a package from
# this build: warns when a value that the package's users will see is still
# one of the project's placeholders, so that whoever publishes a build learns
# which cache variables to set. A plain build is never warned; its values only
# matter once they go out in a package.
#
# The values come from CPackConfig.cmake as CPACK_OMBRAFOT_<NAME>, one for
# each cache variable OMBRAFOT_<NAME>. A placeholder is an address in the
# domains reserved for examples (example.org, example.com, example.net), or
# an application id made from one of them (org.example....).

set(ombrafot_placeholder_uses
    "CONTACT_EMAIL|the address in the exit box"
    "HOMEPAGE_URL|the home page in the AppStream metainfo, the package and the Windows installer's entry"
    "SCREENSHOT_BASE_URL|where software centres fetch the screenshots"
    "MAINTAINER|the maintainer of the package, the contact in the Windows installer's entry"
    "APP_ID|the application id naming the menu entry, the metainfo and the icon")

set(ombrafot_placeholders "")
foreach(entry IN LISTS ombrafot_placeholder_uses)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 use)
    set(value "${CPACK_OMBRAFOT_${name}}")
    if(value MATCHES "(^|[^A-Za-z0-9-])example\\.(org|com|net)($|[^A-Za-z0-9.-])"
       OR value MATCHES "^(org|com|net)\\.example(\\.|$)")
        string(APPEND ombrafot_placeholders "\n  OMBRAFOT_${name} = ${value}\n    (${use})")
    endif()
endforeach()

if(ombrafot_placeholders)
    message(WARNING
        "This package carries placeholder values that its users will see:"
        "${ombrafot_placeholders}\n"
        "Before publishing it, configure the build with your own values "
        "(-DOMBRAFOT_<NAME>=...; see docs/building.md) and make the package again.")
endif()
