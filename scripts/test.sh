#!/bin/sh
# Installs what is missing, builds both builds and runs every test: the native
# core tests (with sanitizers), the short fuzz runs, then the Windows tests under
# Wine, one at a time around a persistent Wine server.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" all

status=0
echo "== native tests"
ctest --test-dir "$root/build/native" --output-on-failure -j 2 || status=1
echo "== fuzz runs"
ctest --test-dir "$root/build/fuzz" --output-on-failure || status=1

echo "== Windows tests under Wine"
varlo_ensure_display
varlo_ensure_prefix
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true
ctest --test-dir "$root/build/windows" --output-on-failure || status=1
wineserver -k || true
exit $status
