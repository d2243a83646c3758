# Thin wrapper over CMake: `make run` starts the game, `make test` runs every test.
# Missing Debian packages (packaging/debian-packages.txt) are installed first.

BUILD    ?= build
TYPE     ?= RelWithDebInfo
PACKAGES := $(shell sed -e 's/\#.*//' packaging/debian-packages.txt)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench package clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/zorvak

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout 300

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
