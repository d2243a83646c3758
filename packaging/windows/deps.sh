#!/bin/sh
# Builds, once, what the Windows build of the game links: libjpeg-turbo and Qt's Core, Gui,
# Widgets and windows platform plug-in, both cross-compiled from Debian 12's own sources.
# Usage: deps.sh DIR; the sources land in DIR/src, the result in DIR/prefix. A finished
# prefix is left alone; an interrupted build goes on where it stopped.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
prefix=$dir/prefix
toolchain=$here/mingw-w64.cmake
jobs=${JOBS:-2}
[ -f "$prefix/.complete" ] && exit 0
mkdir -p "$dir/src" "$prefix"

# A private package list of Debian 12's sources, so that the machine's own apt set-up
# needs no deb-src entry and stays untouched.
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt() {
    apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives" \
        -o APT::Sandbox::User=root "$@"
}
source_dir() { find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }
if [ -z "$(source_dir qt6-base)" ] || [ -z "$(source_dir libjpeg-turbo)" ]; then
    apt update
    (cd "$dir/src" && apt source qt6-base libjpeg-turbo)
fi
qt_src=$(source_dir qt6-base)
jpeg_src=$(source_dir libjpeg-turbo)

if [ ! -f "$dir/jpeg.complete" ]; then
    cmake -S "$jpeg_src" -B "$dir/jpeg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    cmake --build "$dir/jpeg-build" -j "$jobs"
    cmake --install "$dir/jpeg-build"
    touch "$dir/jpeg.complete"
fi

# Only what the game uses. Traps of Qt 6.4 from Debian: its configure has no -qt-host-path
# (the host's moc, rcc and uic are found through QT_HOST_PATH); the source lacks wintab
# and iaccessible2 (no tablet events; accessibility goes through UI Automation); a Debian
# patch turns androiddeployqt on; without direct2d, directwrite3 must be off as well.
if [ ! -f "$dir/qt-build/build.ninja" ]; then
    mkdir -p "$dir/qt-build"
    (cd "$dir/qt-build" && "$qt_src/configure" -prefix "$prefix" -release -opensource -confirm-license \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-libjpeg -no-feature-sql \
        -no-feature-network -no-feature-printsupport -no-feature-concurrent -no-feature-xml \
        -no-feature-testlib -no-feature-tabletevent -no-feature-androiddeployqt \
        -no-feature-direct2d -no-feature-directwrite3 \
        -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr \
           -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
fi
cmake --build "$dir/qt-build" -j "$jobs"
cmake --install "$dir/qt-build"
touch "$prefix/.complete"
