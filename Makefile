# Thin front end over CMake. `make demo` and `make test` work on a fresh
# Debian-like machine: missing prerequisites are installed when run as root.
BUILD      ?= build
BUILD_U64  ?= build/u64
BUILD_SAN  ?= build/sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 20
OCTAVE := $(if $(shell command -v mkoctfile 2>/dev/null),octave,)

.PHONY: all build build-u64 demo test sanitize bench fuzz octave-package prereqs clean cross cross-unsafe

all: build

prereqs:
	@tools/ensure-prereqs.sh $(OCTAVE)

build: prereqs
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-u64: prereqs
	@cmake -S . -B $(BUILD_U64) -G Ninja -DKELO_HOST_MWSIZE=U64 -DKELO_OCTAVE=OFF >/dev/null
	@cmake --build $(BUILD_U64) -j $(JOBS)

demo: build
	@tools/demo.sh $(BUILD)

# Both dimension types of the stand-in host; the Octave suite runs in the
# first when Octave is present.
test: build build-u64
	@cd $(BUILD_U64) && ctest --output-on-failure -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: prereqs
	@cmake -S . -B $(BUILD_SAN) -G Ninja -DKELO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_OCTAVE=OFF >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)
	@cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

# Benchmarks: not part of `make test`.
bench: build
	@bench/run.sh $(BUILD)

# Every fuzz target for FUZZ_SECONDS seconds; fails on any finding.
fuzz:
	@fuzz/run.sh $(FUZZ_SECONDS)

octave-package: build
	@packaging/octave/make_package.sh $(BUILD)

# A cross build and its suites under the target's emulator, in
# build/cross/$(TARGET): TARGET is win64 win32 i386 aarch64 s390x ppc64le.
# cross-unsafe (aarch64 or i386) shows the same-bits check failing on a
# build with fused multiply-add or x87 arithmetic.
TARGET ?=
cross:
	@tools/cross.sh "$(TARGET)" $(JOBS) $(CMAKE_ARGS)

cross-unsafe:
	@tools/cross.sh --unsafe "$(TARGET)" $(JOBS)

clean:
	rm -rf $(BUILD)
