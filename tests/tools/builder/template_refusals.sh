#!/bin/sh
# `varlo build SOURCE -o quiz.exe --modele FILE` refuses every template that is
# not an empty player of ours (a text file, a truncated template, a 64-bit one,
# a program of another kind, a quiz already built), with a message naming the
# template, and writes nothing: an earlier quiz.exe stays as it was and no
# temporary file is left. A source with a fault writes nothing either.
#   template_refusals.sh VARLO TEMPLATE FOREIGN.exe BUILT_QUIZ.exe SOURCE.toml WORK
set -u
varlo=$1 template=$2 foreign=$3 built=$4 source=$5 work=$6
rm -rf "$work"
mkdir -p "$work"
failures=0

# Writes the 2-byte little-endian value $3 at offset $2 of file $1.
poke16() {
    printf "$(printf '\\%03o\\%03o' $(($3 & 255)) $(($3 >> 8)))" |
        dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

# expect_refused NAME TEMPLATE_FILE TEXT [SOURCE]
expect_refused() {
    name=$1 file=$2 text=$3 src=${4:-$source}
    out="$work/$name/quiz.exe"
    mkdir -p "$work/$name"
    printf 'earlier quiz' >"$out"
    "$varlo" build "$src" -o "$out" --modele "$file" >"$work/$name/stdout" 2>"$work/$name/stderr"
    status=$?
    if [ "$status" != 1 ]; then
        echo "$name: exit status $status, expected 1"; failures=$((failures + 1))
    fi
    if ! grep -q "$text" "$work/$name/stderr"; then
        echo "$name: no \"$text\" in:"; cat "$work/$name/stderr"; failures=$((failures + 1))
    fi
    if [ "$(cat "$out")" != "earlier quiz" ] || [ "$(ls "$work/$name")" != "$(printf 'quiz.exe\nstderr\nstdout')" ]; then
        echo "$name: the output folder changed:"; ls -l "$work/$name"; failures=$((failures + 1))
    fi
}

head -c 100000 "$template" >"$work/truncated.exe"
cp "$template" "$work/sixty-four.exe"
pe=$(od -An -tu4 -j60 -N4 "$template" | tr -d ' ')
poke16 "$work/sixty-four.exe" $((pe + 4)) $((0x8664))
poke16 "$work/sixty-four.exe" $((pe + 24)) $((0x20B))
printf '[quiz]\ntitre = "oups"\n' >"$work/bad.toml"

expect_refused text "$source" "pas un programme Windows"
expect_refused truncated "$work/truncated.exe" "tronqu"
expect_refused sixty-four "$work/sixty-four.exe" "64 bits"
expect_refused foreign "$foreign" "pas d'emplacement pour le bloc 0"
expect_refused already-built "$built" "contient d\(.*\)j\(.*\) un quiz"
expect_refused missing "$work/absent.exe" "absent.exe"
expect_refused bad-source "$template" "erreur" "$work/bad.toml"

if [ "$failures" != 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "every bad template refused, nothing written"
