#!/bin/sh
# Builds the Windows build and plays a demo quiz under Wine (default: the text
# quiz). With a display the quiz opens on it as usual. With none, it opens on a
# virtual display of its own; a screenshot is saved to build/screenshots/ and
# the quiz is stopped after a few seconds. There, a sound or video quiz
# (quiz_son, quiz_video) has its first clip started, so the screenshot shows
# it playing.
#   scripts/play.sh [quiz-target]        e.g. quiz_texte, quiz_deux_reponses
# VARLO_PLAY_SECONDS: how long to let it run before the screenshot (default 4).
# The quiz runs in build/play/<quiz-target>/, where it keeps its saved answers.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VARLO_BUILD_DIR:-$root/build}
target=${1:-quiz_texte}
seconds=${VARLO_PLAY_SECONDS:-4}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" windows
exe="$out/windows/quizzes/$target.exe"
if [ ! -f "$exe" ]; then
    echo "play: no quiz executable $exe" >&2
    exit 1
fi
run_dir="$out/play/$target"
mkdir -p "$run_dir"
cd "$run_dir"

if [ -n "${DISPLAY:-}" ]; then
    exec "$root/scripts/wine-run" "$exe"
fi

# No display: a virtual one of our own, so the screenshot shows this quiz only.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
quiz=""
cleanup() {
    if [ -n "$quiz" ]; then kill "$quiz" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then echo "play: the virtual display did not start" >&2; exit 1; fi
    sleep 0.1
done

# Wine's own messages (and its complaint when the display goes) go to a log.
rm -f "$run_dir"/varlo4*.*
"$root/scripts/wine-run" "$exe" 2>"$run_dir/wine.log" &
quiz=$!

# Press the first question's play button. The player centres its 930 x 600
# window on this 1280 x 1024 display, which puts that button here (a video
# row is 210 pixels taller than a sound one, above the buttons).
case $target in
quiz_son|quiz_video)
    i=0
    until xdotool search --onlyvisible --class "$target.exe" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then break; fi
        sleep 0.1
    done
    sleep 1
    y=301
    if [ "$target" = quiz_video ]; then y=511; fi
    xdotool mousemove 242 "$y" click 1
    sleep 1
    clip=$(ls "$run_dir"/varlo401.* 2>/dev/null || true)
    if [ -n "$clip" ]; then
        echo "play: the first clip plays from $clip"
    else
        echo "play: the first clip did not start" >&2
    fi
    ;;
esac
sleep "$seconds"
shots="$out/screenshots"
mkdir -p "$shots"
shot="$shots/$target-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "play: no display, so $target ran on a virtual display; screenshot: $shot"
kill "$quiz" 2>/dev/null || true
i=0
while kill -0 "$quiz" 2>/dev/null && [ "$i" -lt 30 ]; do sleep 0.1; i=$((i + 1)); done
kill -9 "$quiz" 2>/dev/null || true
quiz=""
