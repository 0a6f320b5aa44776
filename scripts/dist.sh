#!/bin/sh
# Makes dist/varlo-windows.zip, all an author on Windows needs:
#   varlo-windows/varlo.exe          the author's command, carrying the player
#   varlo-windows/quiz-format.md     the guide to writing a quiz (French)
#   varlo-windows/exemple/quiz.toml  an example quiz, ready to build
# Installs what is missing and builds only varlo.exe (and the player template
# it carries) in the Windows build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VARLO_BUILD_DIR:-$root/build}
windows="$out/windows"
example="$root/quizzes/texte"

"$root/scripts/setup.sh"
if [ ! -f "$windows/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$windows" --target varlo

stage="$root/dist/varlo-windows"
rm -rf "$stage" "$root/dist/varlo-windows.zip"
mkdir -p "$stage/exemple"
cp "$windows/tools/varlo.exe" "$stage/"
cp "$root/docs/quiz-format.md" "$stage/"
cp -R "$example"/. "$stage/exemple/"
(cd "$root/dist" && cmake -E tar cf varlo-windows.zip --format=zip varlo-windows)
rm -rf "$stage"
echo "dist/varlo-windows.zip:"
unzip -l "$root/dist/varlo-windows.zip" 2>/dev/null || ls -l "$root/dist/varlo-windows.zip"
