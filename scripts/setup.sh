#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tempix need.
# Does nothing (and asks no network) when they are all present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qpdf poppler-utils fonts-liberation fonts-urw-base35 python3 python3-fonttools libhpdf-dev
    xvfb xauth x11-utils xdotool imagemagick locales libx11-dev
    clang libclang-rt-14-dev
    desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The PDF tests also run under an Italian locale, to prove numbers keep their point.
if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf8$'; then
    sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen || echo 'it_IT.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi
