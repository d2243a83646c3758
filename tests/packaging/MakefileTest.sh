#!/usr/bin/env bash
# The Makefile's package step, run against stand-ins for dpkg-query, apt-get, sudo
# and id: which part of the package list each goal installs, how it installs as root
# and through sudo, and the one-line advice when neither is at hand. Then the real
# list: the "run" part holds no test tool.
#
# Usage: MakefileTest.sh <source dir>
set -euo pipefail

Source=$1
Scratch=$(mktemp -d)
trap 'rm -rf "$Scratch"' EXIT
Failures=0
Fail() { echo "FAIL: $*"; Failures=$((Failures + 1)); }

# A project with the real Makefile and a small list, with a later block for each part.
Project=$Scratch/project
mkdir -p "$Project/packaging"
cp "$Source/Makefile" "$Project/"
cat >"$Project/packaging/debian-packages.txt" <<'LIST'
# heading
## run
make
g++   # the compiler
## test: the tools
xvfb

lintian
## run (added later)
fonts-x
## test (added later)
weston
LIST

# Stand-ins: installed packages come from $Installed; apt-get and sudo log their calls.
Bin=$Scratch/bin
mkdir -p "$Bin"
for Tool in make awk mkdir touch cat env; do ln -s "$(command -v $Tool)" "$Bin/$Tool"; done
cat >"$Bin/dpkg-query" <<'STUB'
#!/bin/sh
shift 2
for p in "$@"; do case " $Installed " in *" $p "*) echo "ii $p";; *) echo "un $p";; esac; done
STUB
printf '#!/bin/sh\necho "apt-get $*" >>"$Log"\n' >"$Bin/apt-get"
printf '#!/bin/sh\necho "sudo" >>"$Log"\nexec "$@"\n' >"$Scratch/sudo"
printf '#!/bin/sh\necho "$Uid"\n' >"$Bin/id"
chmod +x "$Bin"/* "$Scratch/sudo"

# Case: parts asked for ("" for the goal's own), uid, sudo (yes/no), installed packages, expected status, expected log
# (apt-get calls, | between lines), expected stderr pattern.
Cases=(
    "|0|no|make|0|apt-get update -qq#apt-get install -y -qq --no-install-recommends g++ fonts-x|"
    "|0|no|make g++ fonts-x|0||"
    "run test|0|no|make g++ fonts-x|0|apt-get update -qq#apt-get install -y -qq --no-install-recommends xvfb lintian weston|"
    "|1000|yes|make|0|sudo#apt-get update -qq#sudo#apt-get install -y -qq --no-install-recommends g++ fonts-x|"
    "|1000|no|make|2||\*\*\* Missing Debian packages; as root run: apt-get install g\+\+ fonts-x\.  Stop\.$"
)
for Case in "${Cases[@]}"; do
    IFS='|' read -r Parts Uid Sudo Installed Status Expected Pattern <<<"$Case"
    rm -rf "$Project/build"; : >"$Scratch/log"
    Path=$Bin
    [[ $Sudo == yes ]] && { mkdir -p "$Scratch/sudobin"; ln -sf "$Scratch/sudo" "$Scratch/sudobin/sudo"; Path=$Scratch/sudobin:$Bin; }
    Got=0
    (cd "$Project" && env -i PATH="$Path" Uid="$Uid" Installed="$Installed" Log="$Scratch/log" \
        make -s deps ${Parts:+"PARTS=$Parts"} >"$Scratch/out" 2>"$Scratch/err") || Got=$?
    Log=$(tr '\n' '#' <"$Scratch/log" | sed 's/#$//')
    [[ $Got == "$Status" ]] || Fail "$Case: status $Got; stderr: $(cat "$Scratch/err")"
    [[ $Log == "$Expected" ]] || Fail "$Case: calls '$Log'"
    if [[ -n $Pattern ]]; then
        [[ $(wc -l <"$Scratch/err") == 1 ]] && grep -Eq "$Pattern" "$Scratch/err" ||
            Fail "$Case: stderr is not the one line wanted: $(cat "$Scratch/err")"
        [[ ! -e $Project/build/packages.stamp ]] || Fail "$Case: stamp written though nothing was installed"
    else
        [[ -e $Project/build/packages.stamp ]] || Fail "$Case: no stamp"
    fi
done

# The stamp changes only when packages were installed, so that CMake configures again then only.
rm -rf "$Project/build"
Run() { (cd "$Project" && env -i PATH="$Bin" Uid=0 Installed="$1" Log="$Scratch/log" make -s deps >/dev/null); }
Run "make g++ fonts-x"
touch -d '2000-01-01' "$Project/build/packages.stamp"
Run "make g++ fonts-x"
[[ $(stat -c %Y "$Project/build/packages.stamp") == $(date -d 2000-01-01 +%s) ]] || Fail "nothing installed, yet the stamp changed"
Run "make"
[[ $(stat -c %Y "$Project/build/packages.stamp") != $(date -d 2000-01-01 +%s) ]] || Fail "packages installed, yet the stamp stayed"

# A folder first configured for the game alone leaves the tests out; the first goal that
# needs them configures it again with them, once; the game's goal never takes them away.
cat >"$Bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$Log"
case " $* " in *" -S . -B build "*) mkdir -p build && touch build/CMakeCache.txt;; esac
STUB
chmod +x "$Bin/cmake"
rm -rf "$Project/build"
Configured() {
    : >"$Scratch/log"
    (cd "$Project" && env -i PATH="$Bin" Uid=0 Installed="make g++ fonts-x xvfb lintian weston" Log="$Scratch/log" \
        make -s "$1" >/dev/null 2>&1) || Fail "make $1 failed"
    sed -n 's/^cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=[A-Za-z]* *\(.*\)$/[\1]/p' "$Scratch/log" | tr -d '\n'
}
Steps=("game|[-DBUILD_TESTING=OFF]" "game|" "build|[-DBUILD_TESTING=ON]" "game|" "build|")
for Step in "${Steps[@]}"; do
    IFS='|' read -r Goal Expected <<<"$Step"
    Got=$(Configured "$Goal")
    [[ $Got == "$Expected" ]] || Fail "make $Goal configured with '$Got', wanted '$Expected'"
done

# Which parts the goals install, from the real list on a machine that has none of it.
Queried() {
    (cd "$Source" && env -i PATH="$Bin" Uid=0 Installed= make -n BUILD="$Scratch/real" "$@" 2>&1 |
        sed -n 's/.*apt-get install -y -qq --no-install-recommends //p')
}
RunPart=$(Queried run)
TestPart=$(Queried test)
[[ -n $RunPart && -n $TestPart ]] || Fail "no apt-get install in 'make -n run' or 'make -n test'"
for Tool in xvfb xdotool weston imagemagick lintian devscripts libbenchmark-dev appstream; do
    [[ " $RunPart " != *" $Tool "* ]] || Fail "make run installs the test tool $Tool"
    [[ " $TestPart " == *" $Tool "* ]] || Fail "make test does not install $Tool"
done
for Package in $RunPart; do
    [[ " $TestPart " == *" $Package "* ]] || Fail "make test lacks $Package of the run part"
done

((Failures == 0))
