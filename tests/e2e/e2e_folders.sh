#!/bin/sh
# Folders for the end-to-end runs of a quiz executable.
#   e2e_folders.sh setup WORK    WORK/play (writable) and WORK/readonly
#   e2e_folders.sh cleanup WORK
# Root writes into a folder whatever its mode says, so as root the read-only
# folder is also made immutable (where the file system allows it); the driver
# checks for itself and skips the read-only case when the folder still
# accepts files.
set -u
action=$1
work=$2

release() {
    if [ -d "$work/readonly" ]; then
        chattr -i "$work/readonly" 2>/dev/null
        chmod u+w "$work/readonly"
    fi
}

case "$action" in
setup)
    release
    rm -rf "$work"
    mkdir -p "$work/play" "$work/readonly" || exit 1
    chmod a-w "$work/readonly"
    if [ "$(id -u)" = 0 ]; then chattr +i "$work/readonly" 2>/dev/null; fi
    exit 0
    ;;
cleanup)
    release
    rm -rf "$work"
    ;;
*)
    echo "usage: $0 setup|cleanup WORK" >&2
    exit 2
    ;;
esac
