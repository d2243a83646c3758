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
x86_64-w64-mingw32-strip "$dir/zorvak.exe"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$prefix/bin/$dll.dll" "$dir/"; done
cp "$prefix/bin/libjpeg-62.dll" "$dir/"
cp "$prefix/plugins/platforms/qwindows.dll" "$dir/platforms/"
cp "$prefix"/plugins/styles/*.dll "$dir/styles/" 2>/dev/null || rmdir "$dir/styles"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$dir/"
done
cp "$(x86_64-w64-mingw32-gcc-posix -print-file-name=libwinpthread-1.dll)" "$dir/"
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
