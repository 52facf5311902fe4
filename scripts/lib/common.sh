#!/usr/bin/env bash
# Sourced by every script in scripts/: the one way to reach the source tree, install what is
# missing and configure and build. After `source "$(dirname "$0")/lib/common.sh"` the shell is
# strict (set -euo pipefail) and in the source tree, and $SHIPGUARD_ROOT names it.
#
# Run as a command it builds, for scripts in other languages (scripts/balance):
#   scripts/lib/common.sh PRESET [-DNAME=VALUE...] [-- TARGET...]
set -euo pipefail

SHIPGUARD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$SHIPGUARD_ROOT"

# Parallel build and test jobs: every core unless SHIPGUARD_JOBS says otherwise (a shared
# machine).
SHIPGUARD_JOBS=${SHIPGUARD_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Installs the missing Debian packages, once per run however many scripts call it.
shipguard_install_deps() {
    [ -n "${SHIPGUARD_DEPS_CHECKED:-}" ] && return 0
    "$SHIPGUARD_ROOT/scripts/install-deps"
    export SHIPGUARD_DEPS_CHECKED=1
}

# Configures a CMake preset and builds the given targets (everything when none), quietly: the
# build's own output is shown only when it fails. Presets of the game are in CMakePresets.json;
# -S FOLDER takes them from FOLDER instead (fuzz/, a project of its own).
#   shipguard_build [-S FOLDER] PRESET [-DNAME=VALUE...] [-- TARGET...]
shipguard_build() {
    local source=$SHIPGUARD_ROOT
    if [ "${1:-}" = -S ]; then
        source=$SHIPGUARD_ROOT/$2
        shift 2
    fi
    local preset=$1
    shift
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")

    shipguard_install_deps
    local log
    log=$(mktemp -t shipguard-build-XXXXXX.log)
    echo "building the $preset preset${targets:+ (${*})}..." >&2
    if ! (cd "$source" && cmake --preset "$preset" "${settings[@]}" &&
        cmake --build --preset "$preset" -j "$SHIPGUARD_JOBS" "${targets[@]}") >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "error: the $preset build failed" >&2
        return 1
    fi
    rm -f "$log"
}

# The build folder of a preset, as CMakePresets.json names it (build/<preset>).
shipguard_build_dir() {
    echo "$SHIPGUARD_ROOT/build/$1"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    shipguard_build "$@"
fi
