# A thin front door over CMake. `make run` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
# The configure preset of the main build tree: `make test PRESET=ci` treats warnings as
# errors, as CI does.
PRESET ?= default
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: deps configure build run test test-clang test-soak bench soak fuzz load package package-check clean tables format

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the program is built, so a first run does not wait for the tests.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target sprite-editor
	./$(BUILD_DIR)/sprite-editor

# Starts its own X server for the end-to-end tests and stops it afterwards. Then the
# soak's fixed slice under the sanitizers, and the whole tree once more with Clang. A test
# that a machine cannot run (no root, no namespaces) skips, and its reason is printed.
test: build
	@scripts/with-xvfb ctest --preset $(PRESET) -j $(JOBS)
	@scripts/skip-reasons $(BUILD_DIR)
	@$(MAKE) --no-print-directory test-soak test-clang

# A fixed sequence of soak runs and of mutated sprite files under AddressSanitizer and
# UndefinedBehaviorSanitizer, and normal ends of the sanitized program in its own X
# server, which a leak report would fail.
test-soak: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS) --target soak_tests sprite_file_fuzz sprite-editor
	@scripts/with-xvfb ctest --preset sanitize -j $(JOBS)
	@scripts/skip-reasons build-sanitize

# Everything built with Clang, warnings as errors; its tests run but for the end-to-end
# ones, which the main tree has run against the same sources.
test-clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)
	@ctest --preset clang -j $(JOBS)
	@scripts/skip-reasons build-clang

# The Windows program, cross-built here from pinned Debian sources:
# build-windows/sprite-editor-<version>-windows-x86_64.zip.
.PHONY: windows test-windows windows-check
windows:
	@JOBS=$(JOBS) scripts/windows/build

# Two builds of the zip from two directories, which must give the same bytes.
windows-check:
	@JOBS=$(JOBS) scripts/windows/check-reproducible

# The Windows build's unit tests under Wine, then the end-to-end tests of the main tree
# (PRESET) against the .exe from the zip, under Wine in Xvfb.
test-windows:
	@JOBS=$(JOBS) PRESET=$(PRESET) BUILD_DIR=$(BUILD_DIR) scripts/windows/test

# The program as a web page, built with Debian's emscripten from pinned Debian sources of
# zlib and libpng: build-web/site/. `make web-serve` serves it on 127.0.0.1 (PORT=8000) to
# try it in a browser; `make test-web` drives it in Debian's Chromium, headless.
.PHONY: web web-serve test-web web-check
PORT ?= 8000
web:
	@JOBS=$(JOBS) scripts/web/build

# Two builds of the page from two directories, which must give the same files.
web-check:
	@JOBS=$(JOBS) scripts/web/check-reproducible

web-serve: web
	@node tests/web/serve.mjs build-web/site $(PORT)

test-web: web
	@scripts/web/test

# Builds the Debian package build/sprite-editor_<version>_<arch>.deb in build/package, with
# Debian's hardening flags.
package: deps
	@scripts/build-package

# Builds the package and checks it: lintian, the desktop entry, the AppStream metadata, a
# reproducible build, and an install, start and purge in a throw-away root.
package-check: package
	@scripts/install-deps --package
	@scripts/package-check

# The random-key soak of the whole program under AddressSanitizer and
# UndefinedBehaviorSanitizer: `make soak SECONDS=600` runs it for ten minutes,
# `make soak SEED=0x...` repeats the one run that a failure report names, with its script,
# and BASE_SEED=0x... repeats a whole sequence of runs.
SECONDS ?= 300
soak: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS) --target soak_tests
	./build-sanitize/tests/soak_tests --gtest_filter='Soak.*' $(if $(SEED),--seed=$(SEED) --verbose,--seconds=$(SECONDS) $(if $(BASE_SEED),--base-seed=$(BASE_SEED)))

# Mutants of real sprite files fed to the file readers under AddressSanitizer and
# UndefinedBehaviorSanitizer: `make fuzz FUZZ_SECONDS=3600` runs for an hour from a random
# base seed, and `make fuzz SEED=0x...` repeats the one input that a failure names.
FUZZ_SECONDS ?= 300
fuzz: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS) --target sprite_file_fuzz
	./build-sanitize/tests/sprite_file_fuzz $(if $(SEED),--seed=$(SEED),--seconds=$(FUZZ_SECONDS))

# Normal ends of the real program under load: `make load RUNS=200 PARALLEL=8` counts the
# runs of the end without a save that did not exit with 0, on a busy X server.
RUNS ?= 200
PARALLEL ?= 8
load: build
	@SPRITE_EDITOR=$(BUILD_DIR)/sprite-editor scripts/with-xvfb scripts/normal-end-load $(RUNS) $(PARALLEL)

bench: build
	./$(BUILD_DIR)/bench/sprite-editor-bench

# Regenerates the committed font and palette tables from Debian's packages; the normal
# build never needs this.
tables:
	@scripts/install-deps --generator
	@cmake -S tools -B build-tables >/dev/null
	@cmake --build build-tables -j $(JOBS)
	./build-tables/generate_tables src/console

# Formats the sources with the settings in .clang-format; generated tables stay as their
# generator wrote them.
format: deps
	@git ls-files -z -- '*.cpp' '*.h' | xargs -0 grep -LZ '^// Generated by' | xargs -0 clang-format -i

clean:
	rm -rf build build-ci build-clang build-sanitize build-web
