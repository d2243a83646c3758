#!/bin/sh
# Puts the Windows build of the game in a zip with everything it needs beside zorvak.exe:
# Qt's DLLs and windows plug-in, libjpeg, MinGW's C++ runtime, Qt's Czech translation and
# the Liberation faces that Windows lacks.
# Usage: package.sh GAME_BUILD_DIR DEPS_PREFIX OUTPUT_DIR; prints the zip's path.
set -eu
game=$(realpath "$1")
prefix=$(realpath "$2")
out=$(realpath -m "$3")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$game/CMakeCache.txt")
name=zorvak-$version-windows-x86_64
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
dir=$temp/$name
mkdir -p "$dir/platforms" "$dir/styles" "$dir/translations" "$dir/fonts"

cp "$game/app/zorvak.exe" "$dir/"
cp "$prefix/plugins/platforms/qwindows.dll" "$dir/platforms/"
cp "$prefix"/plugins/styles/*.dll "$dir/styles/" 2>/dev/null || rmdir "$dir/styles"
# The DLLs the program and its plug-ins import, and theirs, from the cross-built libraries
# and MinGW's runtime; Windows' own are not among them. libjpeg is opened by name.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-file-name=libwinpthread-1.dll)")
cp "$prefix/bin/libjpeg-62.dll" "$dir/"
added=1
while [ "$added" = 1 ]; do
    added=0
    for dll in $(find "$dir" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-objdump -p |
                 sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u); do
        [ -e "$dir/$dll" ] && continue
        for from in "$prefix/bin" "$runtime" "$pthread"; do
            if [ -e "$from/$dll" ]; then
                cp "$from/$dll" "$dir/" && added=1
                break
            fi
        done
    done
done
# Without their debugging information, which is most of MinGW's C++ runtime.
find "$dir" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
# Qt looks for its translations and plug-ins beside the program.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$dir/qt.conf"
cp /usr/share/qt6/translations/qtbase_cs.qm "$dir/translations/"
for face in LiberationSans-Regular LiberationSans-Bold LiberationMono-Regular LiberationMono-Bold; do
    cp "/usr/share/fonts/truetype/liberation/$face.ttf" "$dir/fonts/"
done
cp /usr/share/doc/fonts-liberation/copyright "$dir/fonts/LICENSE.txt" 2>/dev/null || true

mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$temp" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "$out/$name.zip"
