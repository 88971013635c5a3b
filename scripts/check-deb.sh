#!/usr/bin/env bash
# Proves the .deb on a clean Debian: a fresh copy of a minimal bookworm (debootstrap, cached in
# $HUSHRUN_DEB_ROOT/base), the package installed with apt (which brings its dependencies), then
# `hushrun --headless --frames 120` run there, where no source tree exists. Needs root and the
# Debian archive. Usage: scripts/check-deb.sh [build-dir]
set -euo pipefail

BUILD_DIR="${1:-build}"
ROOT_CACHE="${HUSHRUN_DEB_ROOT:-/var/tmp/hushrun-debroot}"
SUITE="${HUSHRUN_DEB_SUITE:-bookworm}"
MIRROR="${HUSHRUN_DEB_MIRROR:-http://deb.debian.org/debian}"

if [ "$(id -u)" -ne 0 ]; then
    echo "deb-check: needs root (chroot, mounts)" >&2
    exit 1
fi
deb="$(ls -t "$BUILD_DIR"/hushrun_*.deb 2>/dev/null | head -1 || true)"
if [ -z "$deb" ]; then
    echo "deb-check: no hushrun_*.deb in $BUILD_DIR (run make deb)" >&2
    exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi
if [ ! -x "$ROOT_CACHE/base/bin/sh" ]; then
    echo "deb-check: making a minimal $SUITE in $ROOT_CACHE/base (once)"
    rm -rf "$ROOT_CACHE/base.part"
    mkdir -p "$ROOT_CACHE"
    debootstrap --variant=minbase "$SUITE" "$ROOT_CACHE/base.part" "$MIRROR" >"$ROOT_CACHE/debootstrap.log"
    mv "$ROOT_CACHE/base.part" "$ROOT_CACHE/base"
fi

work="$(mktemp -d "$ROOT_CACHE/run.XXXXXX")"
root="$work/root"
cleanup() {
    for m in dev/pts dev proc; do
        mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m" || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

echo "deb-check: a clean copy of $SUITE"
cp -a "$ROOT_CACHE/base" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/hushrun.deb"

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

echo "deb-check: installing $(basename "$deb") with apt"
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
if ! in_root apt-get install -y -q --no-install-recommends /tmp/hushrun.deb >>"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    exit 1
fi

fail=0
check() {
    if eval "$2"; then echo "deb-check: ok: $1"; else echo "deb-check: FAILED: $1" >&2; fail=1; fi
}
check "hushrun is on the PATH" "in_root sh -c 'command -v hushrun' >/dev/null"
check "content in the data folder" "[ -f '$root/usr/share/hushrun/content/project.json' ]"
check "a desktop entry" "[ -f '$root/usr/share/applications/hushrun.desktop' ]"
check "the icon" "[ -f '$root/usr/share/icons/hicolor/256x256/apps/hushrun.png' ]"
check "no source tree inside" "[ ! -e '$root$(cd "$(dirname "$0")/.." && pwd)' ]"

echo "deb-check: hushrun --headless --frames 120, from /"
set +e
in_root sh -c 'cd / && hushrun --headless --frames 120' >"$work/run.log" 2>&1
status=$?
set -e
tail -3 "$work/run.log"
check "the run exits 0" "[ $status -eq 0 ]"
check "it ran 120 frames" "grep -q 'ran 120 frames' '$work/run.log'"
check "preferences in the user's data folder" "[ -f '$root/root/.local/share/hushrun/prefs.sqlite3' ]"
check "the validator finds the installed content" "in_root hushrun --validate >/dev/null 2>&1"

if [ $fail -ne 0 ]; then
    echo "deb-check: FAILED" >&2
    exit 1
fi
echo "deb-check: passed"
