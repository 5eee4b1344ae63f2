#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts Win Ombrafot.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"

"${root}/scripts/install-deps.sh" run
"${root}/scripts/build.sh" -DBUILD_TESTING=OFF -DOMBRAFOT_BUILD_BENCHMARKS=OFF
exec "${build}/app/winombrafot" "$@"
