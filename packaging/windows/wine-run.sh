#!/bin/sh
# Runs a Windows program under Wine in a Wine prefix of its own, made for this run in a
# private temporary folder and removed afterwards, on Central European Windows (the ANSI
# code page Windows-1250). Usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -eu
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
temp=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$temp"' EXIT
chmod 0700 "$temp"
export WINEPREFIX="$temp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
# MinGW's C++ runtime, for programs that do not carry it beside them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$(echo "$runtime" | tr / '\\');Z:$(echo "$pthread" | tr / '\\')"
"$wine64" wineboot --init >/dev/null 2>&1
"$wine64" "$@"
