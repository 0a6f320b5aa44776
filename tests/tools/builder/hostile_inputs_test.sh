#!/bin/sh
# The crafted inputs of hostile/ given to the real `varlo` command under a
# memory limit of 256 MB and a CPU limit of 20 s: each must be refused with
# our message and exit status 1 (no crash, no exception, no runaway).
#   hostile_inputs_test.sh VARLO HOSTILE_FOLDER WORK_FOLDER
# Not for a sanitizer build: AddressSanitizer cannot run under `ulimit -v`.
set -u
varlo=$1
hostile=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0

expect_refusal() {  # expected-text command...
    expected=$1
    shift
    (ulimit -v 262144 -t 20; exec "$varlo" "$@") >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne 1 ] || ! grep -q "$expected" "$work/err"; then
        echo "FAIL: varlo $* -> exit $status, expected 1 with \"$expected\"" >&2
        head -c 2000 "$work/err" >&2
        failures=$((failures + 1))
    fi
}

expect_refusal "se chevauchent" inspect "$hostile/resources-4096x4096.exe"
expect_refusal "se chevauchent" inspect "$hostile/sections-96-spanning.exe"
expect_refusal "trop de sections" inspect "$hostile/sections-65535.exe"
for source in dotted-key-20000 table-header-20000 array-of-tables-20000; do
    expect_refusal "imbrication trop profonde" build "$hostile/$source.toml" -o "$work/$source"
    if [ -e "$work/$source" ]; then
        echo "FAIL: a refused build of $source.toml made its output folder" >&2
        failures=$((failures + 1))
    fi
done
exit "$failures"
