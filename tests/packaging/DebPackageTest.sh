#!/usr/bin/env bash
# Builds the Debian package as `make package` does and checks what a player's
# machine would get: the files, the control fields, dependencies that cover every
# library the game loads, and an installed tree that validates and whose binary
# finds its libraries, a hardened binary, and lintian's pedantic review with nothing
# to say, of the package and of its source package. Nothing is installed on this machine:
# apt only simulates, as if the game were not installed.
#
# Usage: DebPackageTest.sh <build dir> <source dir> <version> <size>=<icon picture>...
set -euo pipefail

Build=$1 Source=$2 Version=$3
shift 3
declare -A IconPictures=()
for Pair in "$@"; do
    IconPictures[${Pair%%=*}]=${Pair#*=}
done
AppId=org.example.Zorvak
IconSizes=(32 48 64 128)

Scratch=$(mktemp -d)
trap 'rm -rf "$Scratch"' EXIT
Failures=0
Fail() { echo "FAIL: $*"; Failures=$((Failures + 1)); }

# As a developer types it, not as a step of the make that may be running this test.
if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$Source" --no-print-directory package BUILD="$Build" \
    >"$Scratch/package.log" 2>&1; then
    cat "$Scratch/package.log"
    echo "FAIL: make package did not build the package"
    exit 1
fi
Arch=$(dpkg --print-architecture)
Deb="$Build/zorvak_${Version}_${Arch}.deb"
[[ -f $Deb ]] || { ls "$Build"; echo "FAIL: no $(basename "$Deb")"; exit 1; }
# What dpkg-buildpackage made beside it: lintian reviews the whole upload.
Changes="$Build/deb/zorvak_${Version}_${Arch}.changes"

# ---- control fields
Field() { dpkg-deb -f "$Deb" "$1"; }
declare -A Expected=(
    [Package]=zorvak [Version]=$Version [Architecture]=$Arch [Section]=games
    [Maintainer]="Tým Zorvak <zorvak@example.org>")
for Name in "${!Expected[@]}"; do
    [[ $(Field "$Name") == "${Expected[$Name]}" ]] ||
        Fail "$Name is '$(Field "$Name")', expected '${Expected[$Name]}'"
done
[[ -n $(Field Description) ]] || Fail "no Description"

# Depends as bare package names, one a line.
Depends=$(Field Depends | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/ //g' -e '/^$/d' | sort -u)
Needs() { grep -qx "$1" <<<"$Depends" || Fail "Depends lacks $1 (Depends: $(Field Depends))"; }
# What the game reads or opens at run time without linking it (libjpeg, opened for the pause
# picture). The linked libraries' packages follow from the libraries themselves below: their
# names differ between releases (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13).
for Package in fonts-liberation libjpeg62-turbo qt6-translations-l10n; do
    Needs "$Package"
done

# ---- contents: exactly these files, nothing from the build or /usr/local
Wanted=(
    ./usr/games/zorvak
    ./usr/share/applications/$AppId.desktop
    ./usr/share/metainfo/$AppId.metainfo.xml
    ./usr/share/man/man6/zorvak.6.gz
    ./usr/share/doc/zorvak/changelog.gz
    ./usr/share/doc/zorvak/copyright)
for Size in "${IconSizes[@]}"; do
    Wanted+=("./usr/share/icons/hicolor/${Size}x${Size}/apps/$AppId.png")
done
dpkg-deb -c "$Deb" >"$Scratch/contents"
Listed=$(awk '$1 !~ /^d/ {print $6}' "$Scratch/contents" | sort)
diff <(printf '%s\n' "${Wanted[@]}" | sort) <(echo "$Listed") >"$Scratch/contents.diff" ||
    Fail "package files differ from the expected list (< expected, > packaged):
$(cat "$Scratch/contents.diff")"
grep -q '^-rwxr-xr-x .* \./usr/games/zorvak$' "$Scratch/contents" || Fail "usr/games/zorvak is not executable"

# ---- the installed tree
Root="$Scratch/root"
dpkg-deb -x "$Deb" "$Root"
Binary="$Root/usr/games/zorvak"

[[ $(file -b "$Binary") == *"not stripped"* ]] && Fail "the binary is not stripped"
readelf -d "$Binary" >"$Scratch/dynamic"
grep -E 'RPATH|RUNPATH' "$Scratch/dynamic" && Fail "the binary carries a library path"

# Every library the binary loads resolves, and its package is a dependency.
ldd "$Binary" >"$Scratch/ldd" 2>&1 || { cat "$Scratch/ldd"; Fail "ldd failed"; }
grep 'not found' "$Scratch/ldd" && Fail "unresolved libraries"
Needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' "$Scratch/dynamic")
for Library in libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    grep -qx "$Library" <<<"$Needed" || Fail "the binary does not load $Library"
done
for Library in $Needed; do
    Path=$(awk -v L="$Library" '$1 == L && $2 == "=>" {print $3}' "$Scratch/ldd")
    [[ -n $Path ]] || { Fail "$Library has no path in ldd's output"; continue; }
    # dpkg knows a library by the path it shipped, which may be the link or its target.
    Owner=$(dpkg -S "$Path" 2>/dev/null | head -1 | cut -d: -f1) ||
        Owner=$(dpkg -S "$(readlink -f "$Path")" 2>/dev/null | head -1 | cut -d: -f1) || true
    [[ -n $Owner ]] || { Fail "no package owns $Path"; continue; }
    Needs "$Owner"
done

# The installed metadata is the checked-in one, and the menu entry starts the
# packaged binary with the packaged icon.
for File in applications/$AppId.desktop metainfo/$AppId.metainfo.xml; do
    cmp -s "$Source/packaging/$(basename "$File")" "$Root/usr/share/$File" ||
        Fail "usr/share/$File differs from packaging/$(basename "$File")"
done
Desktop="$Root/usr/share/applications/$AppId.desktop"
Exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$Desktop")
# A bare name is looked up on the session's PATH, which on Debian holds /usr/games.
[[ -x $Root/usr/games/$Exec ]] || Fail "Exec=$Exec is not a packaged program in usr/games"
grep -q '^ENV_PATH.*:/usr/games' /etc/login.defs ||
    Fail "/usr/games is not on the PATH that /etc/login.defs gives a user session"
Icon=$(sed -n 's/^Icon=//p' "$Desktop")
for Size in "${IconSizes[@]}"; do
    Installed="$Root/usr/share/icons/hicolor/${Size}x${Size}/apps/$Icon.png"
    cmp -s "${IconPictures[$Size]:-/nonexistent}" "$Installed" ||
        Fail "the ${Size}x${Size} icon '$Icon' is missing or differs from its picture"
done
Release=$(grep -o '<release [^>]*version="[^"]*"' "$Root/usr/share/metainfo/$AppId.metainfo.xml" |
    head -1 | sed 's/.*version="\([^"]*\)"/\1/')
[[ $Release == "$Version" ]] || Fail "the newest release in the metainfo is '$Release', the package is $Version"
# AppStream before 1.0 (Debian 12) only remarks on the <developer> tag that 1.0 wants.
AppStream=$(appstreamcli --version | grep -o '[0-9][0-9.]*' | head -1)
Override=()
[[ ${AppStream%%.*} -ge 1 ]] || Override=(--override=unknown-tag=pedantic)
appstreamcli validate-tree --no-net --strict "${Override[@]}" "$Root" >"$Scratch/tree.log" 2>&1 ||
    { cat "$Scratch/tree.log"; Fail "the installed tree does not validate"; }

# The manual page tells where the settings live and which environment the game reads.
Manual=$(zcat "$Root/usr/share/man/man6/zorvak.6.gz")
for Word in '^\.TH ZORVAK 6' zorvak.ini XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; do
    grep -q -- "$Word" <<<"$Manual" || Fail "the manual page does not mention $Word"
done
Changelog=$(zcat "$Root/usr/share/doc/zorvak/changelog.gz" | head -1)
[[ $Changelog == "zorvak ($Version) "* ]] || Fail "the changelog's newest entry is '$Changelog', the package is $Version"

# Hardened like Debian's own packages (control-flow protection needs a CET-built libc).
# Branch protection (BTI and PAC) is an arm64 feature, which Debian 13's hardening-check
# asks of every binary: elsewhere there is nothing to find.
Skip=(--nocfprotection)
if [[ $Arch != arm64 && $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
    Skip+=(--nobranchprotection)
fi
hardening-check "${Skip[@]}" "$Binary" >"$Scratch/hardening" 2>&1 ||
    { cat "$Scratch/hardening"; Fail "the binary lacks a hardening feature"; }

# Lintian's review, pedantic tags included, without overrides: no error, warning or
# pedantic remark (informational ones are printed, not failed).
lintian --pedantic --display-info --no-override "$Changes" >"$Scratch/lintian" 2>"$Scratch/lintian.err" ||
    [[ $? == 1 ]] || { cat "$Scratch/lintian.err"; Fail "lintian did not run"; }
cat "$Scratch/lintian"
grep -E '^[EWPX]:' "$Scratch/lintian" >/dev/null && Fail "lintian found faults"

# ---- the source package: lintian's review of debian/ as it would be uploaded
# The same rule, but for what lintians of different releases ask in opposite ways. debian/control
# keeps what Debian 12 and 13 need to build the package as they do: Priority (their lintian
# wants it), Rules-Requires-Root: no (without it their dpkg builds as root) and debhelper-compat
# 13 (the newest level Debian 12 offers). The lintian of unstable (2.143) remarks that the first
# two are now the defaults and that 13 is an old level; the lintians of Debian 12 and 13, which
# know Standards-Version up to 4.6.2 and 4.7.2, that 4.7.4 is newer than they know.
declare -A Accepted=(
    [newer-standards-version 4.7.4 (current is 4.6.2)]="Debian 12's lintian"
    [newer-standards-version 4.7.4 (current is 4.7.2)]="Debian 13's lintian"
    [redundant-priority-optional-field]="Debian 12's lintian wants Priority"
    [redundant-rules-requires-root-no-field]="Debian 12's and 13's dpkg build as root without it"
    [package-uses-old-debhelper-compat-version 13]="the newest level Debian 12 offers")
SourceCopy="$Scratch/source/zorvak"
mkdir -p "$SourceCopy"
(cd "$Source" && git ls-files -z --cached --others --exclude-standard |
    tar -c --null -T - --ignore-failed-read -f -) | tar -x -C "$SourceCopy"
if ! (cd "$Scratch/source" && dpkg-source --build zorvak) >"$Scratch/source.log" 2>&1; then
    cat "$Scratch/source.log"
    Fail "dpkg-source did not build the source package"
else
    lintian --pedantic --display-info --no-override "$Scratch/source/zorvak_${Version}.dsc" \
        >"$Scratch/source-lintian" 2>"$Scratch/lintian.err" || [[ $? == 1 ]] ||
        { cat "$Scratch/lintian.err"; Fail "lintian did not run on the source package"; }
    while IFS= read -r Line; do
        Tag=${Line#*: zorvak source: }
        Tag=${Tag% \[*\]}
        if [[ $Line =~ ^[EWPX]: && -n ${Accepted[$Tag]:-} ]]; then
            echo "$Line  (accepted: ${Accepted[$Tag]})"
        else
            echo "$Line"
            [[ $Line =~ ^[EWPX]: ]] && Fail "lintian found a fault in the source package"
        fi
    done <"$Scratch/source-lintian"
fi

# apt resolves the dependencies; a simulation installs nothing and needs no lock. It starts
# from this machine's packages less the game itself: with the game installed already (a player
# who builds it, or the autopkgtest) apt would only say that it is the newest version.
awk -v RS= -v ORS='\n\n' '!/(^|\n)Package: zorvak\n/' /var/lib/dpkg/status >"$Scratch/status"
if ! apt-get install --simulate -o Debug::NoLocking=1 -o Dir::State::status="$Scratch/status" "$Deb" \
    >"$Scratch/apt.log" 2>&1 || ! grep -q '^Inst zorvak ' "$Scratch/apt.log"; then
    cat "$Scratch/apt.log"
    Fail "apt cannot install the package"
fi

echo "Installed-Size: $(Field Installed-Size) KiB, package $(stat -c %s "$Deb") bytes"
echo "Depends: $(Field Depends)"
((Failures == 0))
