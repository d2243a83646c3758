#!/usr/bin/env bash
# Every C++ file of the project keeps the house style that .clang-format writes down.
# A file that strays is named with what clang-format would change; `clang-format -i FILE`
# mends it.
#
# The code keeps to what clang-format 14, 19 and 21 (Debian 12, 13 and unstable) all write
# alike: the same files keep the style on each. Where releases read a construct apart (21
# takes a parameter's name in a function pointer's type, `(QObject* Object)`, for a
# product), the code is written the way all of them leave alone. The version run is named.
#
# Usage: CodeFormatTest.sh <source dir> <clang-format>
set -euo pipefail
cd "$1"
Format=$2

if [[ -e .git ]] && command -v git >/dev/null; then
    mapfile -t Files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t Files < <(find . -path './build*' -prune -o -path './.*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
((${#Files[@]} > 0)) || { echo "FAIL: no C++ files found"; exit 1; }

Version=$("$Format" --version | grep -o 'version [0-9][0-9.]*' | head -1)
Strays=()
for File in "${Files[@]}"; do
    [[ -e $File ]] || continue
    if ! "$Format" --style=file --dry-run --Werror "$File" >/dev/null 2>&1; then
        Strays+=("$File")
        "$Format" --style=file "$File" | diff -u --label "$File" --label "$File (house style)" "$File" - | head -n 20 || true
    fi
done
if ((${#Strays[@]} > 0)); then
    echo "FAIL: ${#Strays[@]} of ${#Files[@]} files stray from .clang-format (clang-format $Version): ${Strays[*]}"
    exit 1
fi
echo "${#Files[@]} files keep the house style (clang-format $Version)"
