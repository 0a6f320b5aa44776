#!/bin/sh
# Times the player on the large benchmark quiz under Wine and prints the table
# of medians (docs/performance.md keeps the last one).
#   bench/run-player-bench.sh [runs]
# Builds what it needs in the Windows build ($VARLO_BUILD_DIR or build/).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VARLO_BUILD_DIR:-$root/build}/windows
[ -f "$out/CMakeCache.txt" ] || "$root/scripts/build.sh" windows
cmake --build "$out" --target bench_large_quiz bench_player_timing
. "$root/scripts/wine-env.sh"
varlo_ensure_display
varlo_ensure_prefix
wineserver -p 2>/dev/null || true  # already running: fine
wine cmd /c exit || true
wine "$out/bench/bench_player_timing.exe" "$(winepath -w "$out/bench/bench_large_quiz.exe")" "${1:-7}"
