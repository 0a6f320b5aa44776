# Shared Wine settings for varlo's scripts (sourced, not run).
# VARLO_WINEPREFIX overrides the prefix location.

varlo_root=$(cd "$(dirname "$0")/.." && pwd)
# Sourced from an interactive shell, $0 names the shell, not a script of ours:
# take the tree of the current folder instead.
if [ ! -f "$varlo_root/scripts/wine-env.sh" ]; then
    varlo_root=$(git rev-parse --show-toplevel 2>/dev/null || pwd)
fi
export WINEARCH=win32
export WINEPREFIX="${VARLO_WINEPREFIX:-$varlo_root/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# No sound card here: give ALSA a null default device so media playback runs.
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$varlo_root/scripts/alsa-null.conf"

varlo_ensure_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    export DISPLAY=:97
    if xdpyinfo >/dev/null 2>&1; then return 0; fi
    # Another process may be starting the same server: only one wins the lock.
    (Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &)
    i=0
    while ! xdpyinfo >/dev/null 2>&1; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then echo "wine-run: Xvfb did not start" >&2; return 1; fi
        sleep 0.1
    done
}

varlo_ensure_prefix() {
    if [ -f "$WINEPREFIX/.varlo-ready" ]; then return 0; fi
    mkdir -p "$(dirname "$WINEPREFIX")"
    # One initialisation at a time.
    (
        flock 9
        if [ -f "$WINEPREFIX/.varlo-ready" ]; then exit 0; fi
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
        tmp=$(mktemp /tmp/varlo-reg.XXXXXX)
        cat > "$tmp" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
        wine regedit /S "$tmp" >/dev/null 2>&1 || true
        wineserver -w
        rm -f "$tmp"
        fonts="$WINEPREFIX/drive_c/windows/Fonts"
        mkdir -p "$fonts"
        for f in /usr/share/wine/fonts/*; do
            [ -e "$f" ] && ln -sf "$f" "$fonts/"
        done
        touch "$WINEPREFIX/.varlo-ready"
    ) 9>"$(dirname "$WINEPREFIX")/.wineprefix.lock"
}
