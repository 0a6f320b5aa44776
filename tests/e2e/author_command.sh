#!/bin/sh
# varlo.exe, the author's command for Windows, under Wine, as an author uses
# it: the example quiz copied into a folder with an accented name is built
# into quiz.exe there, reads back with `varlo.exe inspect`, and plays (the text quiz's end-to-end driver);
# a faulty source then leaves the quiz.exe as it was, with the French message
# intact on the error output.
#   author_command.sh WINE_RUN VARLO_EXE EXAMPLE_FOLDER WORK DRIVER_EXE
set -u
wine_run=$1 varlo=$2 example=$3 work=$4 driver=$5
folder="$work/Mes quiz d'Hélène"
rm -rf "$folder"
mkdir -p "$folder"
cp -R "$example"/. "$folder"/
windows() { printf 'Z:%s' "$1" | tr / '\\'; }

"$wine_run" "$varlo" build "$(windows "$folder/quiz.toml")" -o "$(windows "$folder/quiz.exe")" \
    >"$work/author-build.out" 2>&1
status=$?
if [ "$status" != 0 ] || [ ! -s "$folder/quiz.exe" ]; then
    echo "varlo.exe build failed ($status):"; cat "$work/author-build.out"
    exit 1
fi
if ls "$folder" | grep -q '\.tmp$'; then
    echo "a temporary file is left:"; ls "$folder"
    exit 1
fi

"$wine_run" "$varlo" inspect "$(windows "$folder/quiz.exe")" >"$work/author-inspect.out" 2>&1
if ! tr -d '\r' <"$work/author-inspect.out" | grep -qxF "$(grep '^titre = ' "$example/quiz.toml")"; then
    echo "varlo.exe inspect of the quiz failed:"; cat "$work/author-inspect.out"
    exit 1
fi

VARLO_E2E_QUIZ="$folder/quiz.exe" VARLO_E2E_WORK="$work" \
    "$wine_run" "$driver" --gtest_filter=TextQuiz.PlaysClosesAndComesBackRestored || exit 1

cp "$folder/quiz.exe" "$work/built-before"
printf 'genre = "texte"\n' >"$folder/quiz.toml"
"$wine_run" "$varlo" build "$(windows "$folder/quiz.toml")" -o "$(windows "$folder/quiz.exe")" \
    >"$work/author-fault.out" 2>&1
status=$?
if [ "$status" != 1 ] || ! cmp -s "$folder/quiz.exe" "$work/built-before"; then
    echo "a faulty source: status $status, quiz.exe changed or gone"; cat "$work/author-fault.out"
    exit 1
fi
if ! grep -q "rien n'a été écrit" "$work/author-fault.out"; then
    echo "the French message is not whole UTF-8:"; od -c "$work/author-fault.out" | tail -5
    exit 1
fi
echo "varlo.exe built the example in \"$folder\"; it plays; a faulty source wrote nothing"
