# A thin front door over CMake. `make run` and `make test` install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench soak package clean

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

bench: build
	./build/bench/sprite-editor-bench

clean:
	rm -rf build build-sanitize
