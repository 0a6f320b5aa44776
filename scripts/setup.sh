#!/bin/sh
# Installs everything varlo needs on a Debian 12 machine: compilers (native and
# MinGW-w64 i686), Wine with its 32-bit libraries, a virtual display, and the
# libraries our tests and benchmarks compare against.  Idempotent: packages
# already present are skipped, so a second run takes seconds.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES="
cmake ninja-build make g++ clang clang-format libclang-rt-14-dev llvm pkg-config
googletest libgtest-dev libgmock-dev libbenchmark-dev
g++-mingw-w64-i686 gcc-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
libtomlplusplus-dev
wine wine32:i386 libwine:i386 fonts-wine
libxrender1:i386 libxcursor1:i386 libxrandr2:i386 libxinerama1:i386
libxcomposite1:i386 libxi6:i386 libxfixes3:i386 libxxf86vm1:i386
gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
xvfb x11-utils xauth imagemagick xdotool
zlib1g-dev libdeflate-dev libspng-dev libstb-dev libpng-dev liblodepng-dev
"

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

if [ -z "$missing" ]; then
    echo "setup: everything is installed"
    exit 0
fi

echo "setup: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
echo "setup: done"
