#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: on Linux, under the
# sanitizers, for Windows under Wine, and for web browsers under node and in
# headless Chromium.
#
# OMBRAFOT_JOBS limits the parallel jobs of every stage: the builds' (see
# build.sh) and the tests run at once, which are otherwise
# CTEST_PARALLEL_LEVEL or one for each core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"
test_jobs="${OMBRAFOT_JOBS:-${CTEST_PARALLEL_LEVEL:-$(nproc)}}"

"${root}/scripts/install-deps.sh" run test
"${root}/scripts/build.sh" -DBUILD_TESTING=ON
ctest --test-dir "$build" --output-on-failure --parallel "$test_jobs"

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded number of inputs, each in a build folder
# of its own. OMBRAFOT_SKIP_HARDENING=1 leaves them out of a quick local run.
if [ -z "${OMBRAFOT_SKIP_HARDENING:-}" ]; then
    "${root}/scripts/sanitize.sh"
fi

# The Windows program: cross-built with MinGW-w64, its tests run under Wine,
# its ZIP made (see docs/building.md). The first run builds Qt for Windows into
# a cache outside the clone; OMBRAFOT_SKIP_WINDOWS=1 leaves it out.
if [ -z "${OMBRAFOT_SKIP_WINDOWS:-}" ]; then
    "${root}/scripts/windows.sh"
fi

# The program for web browsers: built with Emscripten, the core's tests run
# under node and the page's in headless Chromium, its static site written
# (see docs/building.md). The first run builds Qt for WebAssembly into the
# same cache; OMBRAFOT_SKIP_WEB=1 leaves it out.
if [ -z "${OMBRAFOT_SKIP_WEB:-}" ]; then
    "${root}/scripts/web.sh"
fi
