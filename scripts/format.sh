#!/bin/sh
# Formats every C and C++ source of the repository with .clang-format.
#   scripts/format.sh           rewrites the files that need it
#   scripts/format.sh --check   changes nothing; lists them and fails if any
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" = --check ]; then
    unformatted=""
    for file in $(git ls-files '*.cpp' '*.h' '*.c'); do
        if ! clang-format "$file" | cmp -s - "$file"; then unformatted="$unformatted $file"; fi
    done
    if [ -n "$unformatted" ]; then
        echo "Not formatted (run scripts/format.sh):" >&2
        for file in $unformatted; do echo "  $file" >&2; done
        exit 1
    fi
    exit 0
fi
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format -i
