# A thin front door over CMake. `make run` and `make test` install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench soak package clean tables

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	./build/sprite-editor

# Starts its own X server for the end-to-end tests and stops it afterwards.
test: build
	@scripts/with-xvfb ctest --test-dir build --output-on-failure -j $(JOBS)

# Builds the Debian package build/sprite-editor_<version>_<arch>.deb.
package: build
	@cd build && cpack

# The random-key soak of the whole program under AddressSanitizer and
# UndefinedBehaviorSanitizer: `make soak SECONDS=600` runs it for ten minutes,
# `make soak SEED=0x...` repeats the one run that a failure report names, with its script,
# and BASE_SEED=0x... repeats a whole sequence of runs.
SECONDS ?= 300
soak: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target soak_tests
	./build/tests/soak_tests --gtest_filter='Soak.*' $(if $(SEED),--seed=$(SEED) --verbose,--seconds=$(SECONDS) $(if $(BASE_SEED),--base-seed=$(BASE_SEED)))

bench: build
	./build/bench/sprite-editor-bench

# Regenerates the committed font and palette tables from Debian's packages; the normal
# build never needs this.
tables:
	@scripts/install-deps --generator
	@cmake -S tools -B build-tables >/dev/null
	@cmake --build build-tables -j $(JOBS)
	./build-tables/generate_tables src/console

clean:
	rm -rf build build-sanitize
