#!/usr/bin/env bash
# Installs the Debian packages Hushrun needs to build, test and run. Safe to run again: only what
# is missing is installed.
set -euo pipefail

PACKAGES=(
    build-essential cmake g++ make pkg-config git
    clang-format clang libclang-rt-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    libsqlite3-dev
    libbullet-dev libbox2d-dev
    libsdl2-dev libglew-dev libgl1-mesa-dri libegl-dev libegl-mesa0 libstb-dev
    fonts-dejavu-core
    nettle-dev
    xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
    SUDO=(sudo)
else
    echo "install-deps: these packages are missing and I cannot install them (not root, no sudo):" >&2
    echo "  ${missing[*]}" >&2
    echo "install-deps: ask an administrator to run: apt-get install ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
