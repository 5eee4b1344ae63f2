# SPDX-License-Identifier: MIT
# In the WebAssembly build the test programs are .js files with their .wasm
# beside them, run by node as CMake's emulator. The project names the node
# and its options itself: emcmake passes Emscripten's configured engine with
# --experimental-wasm-threads, an option node 20 refuses ("bad option"), and
# the tests are single-threaded. OMBRAFOT_NODE chooses another node.
if(EMSCRIPTEN)
    find_program(OMBRAFOT_NODE NAMES node nodejs REQUIRED)
    set(ombrafot_node_options "")
    # Emscripten 3.1.6's loader fetches the .wasm with fetch() whenever the
    # engine has one, which node does from version 18 on; node's fetch takes
    # no file path, and the program dies with "Failed to parse URL from
    # <file>.wasm". Without the built-in fetch the loader reads the file.
    if(EMSCRIPTEN_VERSION VERSION_LESS_EQUAL 3.1.6)
        list(APPEND ombrafot_node_options --no-experimental-fetch)
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${OMBRAFOT_NODE};${ombrafot_node_options}")
endif()
