# Thin wrapper over CMake: `make run` builds and starts the game, `make test` builds
# everything and runs every test, `make gallery` draws the controls and windows to PNG
# files. The missing Debian packages of the part of packaging/debian-packages.txt that a
# goal needs are installed first: `run` and `game` need the "run" part, every other goal
# both parts.

BUILD    ?= build
TYPE     ?= RelWithDebInfo
LIST     := packaging/debian-packages.txt
# The packages of the parts named in $(1), in the order of the list.
packages  = $(shell awk '/^\#\# *[a-z]/ {part = $$2; sub(/[^a-z].*/, "", part); next} \
                          {sub(/\#.*/, "")} index(" $(1) ", " " part " ") && NF {print $$1}' $(LIST))
PARTS    := $(if $(filter-out run game deps clean windows,$(or $(MAKECMDGOALS),game)),run test,run)
PACKAGES := $(call packages,$(PARTS))
# The Windows build's own: the cross-compiler, Wine to run it, dpkg-dev to unpack sources.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev
PACKAGES += $(if $(filter windows%,$(MAKECMDGOALS)),$(WINDOWS_PACKAGES))
ifneq ($(filter-out clean,$(or $(MAKECMDGOALS),game)),)
MISSING  := $(filter-out $(shell dpkg-query -W -f='$${db:Status-Abbrev}$${Package}\n' $(PACKAGES) \
                2>/dev/null | awk '$$1 == "ii" {print $$2}'),$(PACKAGES))
SUDO     := $(if $(MISSING),$(shell [ "$$(id -u)" = 0 ] || { command -v sudo >/dev/null && echo sudo || echo none; }))
ifeq ($(SUDO),none)
$(error Missing Debian packages; as root run: apt-get install $(MISSING))
endif
endif

.DEFAULT_GOAL := game
.PHONY: deps game build run test bench gallery package clean FORCE
.PHONY: fuzz sanitize
.PHONY: windows windows-store windows-test

# Touched only when packages were installed, so that CMake then looks again for
# what they brought (test tools, Google Benchmark).
$(BUILD)/packages.stamp: FORCE
ifneq ($(MISSING),)
	@echo "Installing: $(MISSING)"
	$(SUDO) apt-get update -qq
	$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $(MISSING)
	@mkdir -p $(BUILD) && touch $@
else
	@[ -f $@ ] || { mkdir -p $(BUILD) && touch $@; }
endif

deps: $(BUILD)/packages.stamp

# Configured once; afterwards the build itself re-runs CMake when a CMakeLists.txt changes.
# The tests and benchmarks need the test part: a folder first configured by `make run`
# leaves them out, and is configured again with them the first time a goal needs them.
TESTING  := $(filter test,$(PARTS))
$(BUILD)/build.ninja: $(BUILD)/packages.stamp $(if $(TESTING),$(BUILD)/testing.stamp)
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) \
	    $(if $(TESTING),-DBUILD_TESTING=ON,$(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF))
	@touch $@

$(BUILD)/testing.stamp:
	@mkdir -p $(BUILD) && touch $@

game: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target zorvak

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: game
	$(BUILD)/app/zorvak

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout 300 -LE windows

bench: build
	for b in $$(find $(BUILD)/bench -maxdepth 1 -name 'bench_*' -type f -executable | sort); do $$b || exit; done

# Every control in every look and every window, as PNG files for the eye.
gallery: build
	$(BUILD)/tests/gallery/zorvak_gallery $(BUILD)/gallery

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of the sources
# (what git tracks or would add, as they are now), so that the work tree stays clean. Its
# outputs land in $(BUILD)/deb, the package also in $(BUILD). ccache's base_dir is left
# out: it hands the compiler paths relative to the build folder, which would reach the
# debug information and so the binary's build id.
package: deps
	rm -rf $(BUILD)/deb && mkdir -p $(BUILD)/deb/zorvak
	git ls-files -z --cached --others --exclude-standard | \
	    tar -c --null -T - --ignore-failed-read -f - | tar -x -C $(BUILD)/deb/zorvak
	cd $(BUILD)/deb/zorvak && env -u CCACHE_BASEDIR dpkg-buildpackage -us -uc -b -J
	cp $(BUILD)/deb/zorvak_*.deb $(BUILD)/

# The fuzz targets (fuzz/) built by clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own, each run for FUZZ_SECONDS. What they
# find new goes to $(FUZZ_BUILD)/corpus, a failing input to $(FUZZ_BUILD)/<target>-crash-*;
# put that one in fuzz/corpus/<target> so that `make test` keeps trying it.
FUZZ_BUILD   ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_ini_text fuzz_store fuzz_jpeg_decoder
fuzz: $(BUILD)/packages.stamp
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBUILD_TESTING=OFF -DZORVAK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)
	for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	    $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit; \
	done

# The whole suite with AddressSanitizer and UndefinedBehaviorSanitizer, built in a folder
# of its own; slower than `make test`, and not part of it. The leaks that Qt's libraries
# leave at exit are named in tests/leak-suppressions.txt.
SANITIZE_BUILD ?= $(BUILD)-sanitize
sanitize: $(BUILD)/packages.stamp
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DBUILD_TESTING=ON -DZORVAK_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leak-suppressions.txt \
	    ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --timeout 600

# Windows, cross-built with MinGW-w64 in a folder of its own: Qt and libjpeg-turbo from
# Debian's sources once (half an hour on two cores), then the game. The settings store
# and its tests also build alone, without Qt; their tests run under Wine.
WINDOWS_BUILD ?= $(BUILD)-windows
WINDOWS_CMAKE := cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/packaging/windows/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/packaging/windows/wine-run.sh
WINDOWS_DEPS := $(WINDOWS_BUILD)/deps/prefix
windows: $(BUILD)/packages.stamp
	nice packaging/windows/deps.sh $(WINDOWS_BUILD)/deps
	$(WINDOWS_DEPS)/bin/qt-cmake -S . -B $(WINDOWS_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DBUILD_TESTING=OFF -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
	cmake --build $(WINDOWS_BUILD)/game --target zorvak
	packaging/windows/package.sh $(WINDOWS_BUILD)/game $(WINDOWS_DEPS) $(BUILD)

windows-store: $(BUILD)/packages.stamp
	$(WINDOWS_CMAKE) -S . -B $(WINDOWS_BUILD)/store -DZORVAK_GAME=OFF
	cmake --build $(WINDOWS_BUILD)/store

# The store's tests, then the game from its zip under Wine, driven on a private display.
WINDOWS_ZIP = $(CURDIR)/$(BUILD)/zorvak-$(word 3,$(shell grep -m1 '^project.Zorvak VERSION' CMakeLists.txt))-windows-x86_64.zip
windows-test: windows-store windows $(BUILD)/build.ninja
	ctest --test-dir $(WINDOWS_BUILD)/store --output-on-failure --timeout 300
	cmake $(BUILD) -DZORVAK_WINDOWS_ZIP=$(WINDOWS_ZIP)
	cmake --build $(BUILD) --target e2e_windows zorvak
	ctest --test-dir $(BUILD) -L windows --output-on-failure

clean:
	rm -rf $(BUILD)

FORCE:
