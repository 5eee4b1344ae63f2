#!/usr/bin/env bash
# Installs what is missing, builds, and starts Win Ombrafot.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"

"${root}/scripts/install-deps.sh"
"${root}/scripts/build.sh" -DOMBRAFOT_BUILD_TESTS=OFF
exec "${build}/app/winombrafot" "$@"
