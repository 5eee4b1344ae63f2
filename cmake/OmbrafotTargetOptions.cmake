# SPDX-License-Identifier: MIT
# Compiler settings shared by every target of the project.
#
# The displayed digits depend on every floating-point operation being done
# exactly as written: no fused multiply-add contraction and no fast-math.

function(ombrafot_target_options target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic
            -ffp-contract=off
            -fno-fast-math)
        if(OMBRAFOT_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 /fp:precise /utf-8)
        if(OMBRAFOT_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    endif()
endfunction()
