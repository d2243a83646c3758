#!/bin/sh
# Runs a Windows program under Wine on Central European Windows (the ANSI code page
# Windows-1250): in the Wine prefix that WINEPREFIX names, made when missing, or else in one
# made for this run in a private temporary folder and removed afterwards.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]; without arguments, $ZORVAK_WINE_PROGRAM.
set -eu
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
if [ -z "${WINEPREFIX:-}" ]; then
    temp=$(mktemp -d)
    trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$temp"' EXIT
    chmod 0700 "$temp"
    export WINEPREFIX="$temp/prefix"
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
# MinGW's C++ runtime, for programs that do not carry it beside them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$(echo "$runtime" | tr / '\\');Z:$(echo "$pthread" | tr / '\\')"
[ -f "$WINEPREFIX/system.reg" ] || "$wine64" wineboot --init >/dev/null 2>&1
[ $# -gt 0 ] || set -- "$ZORVAK_WINE_PROGRAM"
"$wine64" "$@"
