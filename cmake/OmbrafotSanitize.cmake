# SPDX-License-Identifier: MIT
# Instrumentation for the hardening builds, applied to every target of the
# tree (it is included before any subdirectory is added).
#
# OMBRAFOT_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer with no
# recovery, so the first report ends the test that caused it.
# OMBRAFOT_FUZZ: the libFuzzer targets in fuzz/ (clang only); the code under
# test is built with coverage feedback for the fuzzer.

if(OMBRAFOT_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "OMBRAFOT_SANITIZE needs g++ or clang++")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(OMBRAFOT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR
            "OMBRAFOT_FUZZ needs clang++ for libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
