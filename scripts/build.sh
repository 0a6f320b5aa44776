#!/bin/sh
# Configures and builds one or both of varlo's builds.
#   scripts/build.sh [native|windows|all]
# build/native: g++ with AddressSanitizer and UBSan, core tests, the varlo command.
# build/windows: MinGW-w64 i686, the player, the quiz executables, Wine tests.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)
# VARLO_BUILD_DIR puts the builds elsewhere (one tree per developer or helper).
out=${VARLO_BUILD_DIR:-$root/build}

configure() {
    dir=$1; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    else
        cmake "$dir" >/dev/null
    fi
}

if [ "$which" = native ] || [ "$which" = all ]; then
    configure "$out/native" -DCMAKE_BUILD_TYPE=Debug -DVARLO_SANITIZE=ON
    cmake --build "$out/native" -j "$jobs"
fi
if [ "$which" = fuzz ] || [ "$which" = all ]; then
    CC=clang CXX=clang++ configure "$out/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLO_FUZZ=ON
    cmake --build "$out/fuzz" -j "$jobs"
fi
if [ "$which" = windows ] || [ "$which" = all ]; then
    configure "$out/windows" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
    cmake --build "$out/windows" -j "$jobs"
fi
