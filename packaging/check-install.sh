#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a player's machine would see it:
# the desktop file, the icons and the AppStream file are in their places, and the installed
# program starts headless and finds its installed assets, not the source tree's. Then builds
# the Debian package, unpacks it and runs the program from it.
#   check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
work=$(mktemp -d /tmp/shipguard-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

# Runs the installed program under PREFIX from outside any source tree; no SHIPGUARD_ASSETS.
run_installed() {
    local prefix=$1
    local out
    out=$(cd "$work" && env -u SHIPGUARD_ASSETS "$prefix/bin/shipguard" --version) ||
        fail "$prefix/bin/shipguard --version failed"
    [[ $out == "shipguard "* ]] || fail "unexpected --version output: $out"
    mkdir -p "$work/home"
    (cd "$work" && env -u SHIPGUARD_ASSETS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        "$prefix/bin/shipguard" --headless --run-for 1 --save "$work/save/progress.db" \
        --log "$work/run.log" --dump "$work/dump.json") ||
        { cat "$work/run.log" >&2; fail "the installed program did not run headless"; }
    grep -q '"scene": "main"' "$work/dump.json" || fail "the installed program ran no main scene"
    if [ -e "$build/app/shipguard-window" ]; then
        # A window run is handed to the installed window program.
        (cd "$work" && env -u SHIPGUARD_ASSETS HOME="$work/home" SDL_VIDEODRIVER=dummy \
            SDL_AUDIODRIVER=dummy "$prefix/bin/shipguard" --run-for 0.2 \
            --save "$work/save/progress.db" --log "$work/run.log") ||
            { cat "$work/run.log" >&2; fail "the installed program opened no window"; }
    fi
    rm -rf "$work/save" "$work/dump.json" "$work/run.log"
}

# --- the install tree ---------------------------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in \
    bin/shipguard \
    share/shipguard/assets/scenes/main.json \
    share/shipguard/assets/settings.json \
    share/shipguard/assets/sprites/ship.svg \
    "share/applications/$id.desktop" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/metainfo/$id.metainfo.xml"; do
    [ -e "$prefix/$file" ] || fail "missing from the install tree: $file"
done
if [ -e "$build/app/shipguard-window" ]; then
    [ -x "$prefix/libexec/shipguard/shipguard-window" ] || fail "missing: the window program"
fi
if [ -e "$build/packaging/$id.png" ]; then
    [ -e "$prefix/share/icons/hicolor/256x256/apps/$id.png" ] || fail "missing: the 256 px icon"
fi
desktop=$prefix/share/applications/$id.desktop
grep -qx 'Categories=Game;StrategyGame;' "$desktop" || fail "desktop file: wrong Categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop file: wrong Icon"
grep -qx 'Exec=shipguard' "$desktop" || fail "desktop file: wrong Exec"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo invalid"; }
fi
run_installed "$prefix"

# --- the Debian package ---------------------------------------------------------------------
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && [ -e "$build/CPackConfig.cmake" ]; then
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
    deb=$(ls "$work"/deb/shipguard_*.deb)
    # Read whole before matching: grep -q stops early, and under pipefail the writer's broken
    # pipe would fail the check now and then.
    fields=$(dpkg-deb --field "$deb" Package Depends)
    grep -q '^Package: shipguard' <<<"$fields" || fail "the package has no name"
    dpkg-deb -x "$deb" "$work/unpacked"
    [ -e "$work/unpacked/usr/share/applications/$id.desktop" ] || fail "package: no desktop file"
    run_installed "$work/unpacked/usr"
fi
echo "install tree and package: ok"
