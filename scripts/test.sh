#!/bin/sh
# Installs what is missing, builds both builds and runs every test: the
# formatting check, the native core tests (with sanitizers), the short fuzz
# runs, then the Windows tests under Wine, one at a time around a persistent
# Wine server.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

out=${VARLO_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" all

status=0
echo "== formatting"
"$root/scripts/format.sh" --check || status=1
echo "== native tests"
ctest --test-dir "$out/native" --output-on-failure -j 2 || status=1
echo "== fuzz runs"
ctest --test-dir "$out/fuzz" --output-on-failure || status=1

echo "== Windows tests under Wine"
varlo_ensure_display
varlo_ensure_prefix
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true
ctest --test-dir "$out/windows" --output-on-failure || status=1
wineserver -k || true
exit $status
