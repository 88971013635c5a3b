# Front door: every target installs what is missing, configures and builds first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# Extra CMake arguments for a new build directory (CI: -DHUSHRUN_LINE_TABLES=ON).
CMAKE_ARGS ?=

.PHONY: all deps configure build run test bench format check-format check-layers validate asan fuzz soak clean install deb deb-check

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
		cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS); fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/hushrun $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD_DIR)

format: deps
	@bash scripts/format.sh

check-format:
	@bash scripts/format.sh --check

check-layers:
	@bash scripts/check-layers.sh

# Not part of `make test`: every runner and the hushrun checks under the sanitizers, in the clang
# sanitizer build in build-san/ that `make fuzz` and `make soak SOAK_ASAN=1` share.
asan: deps
	@JOBS=$(JOBS) bash scripts/run-asan.sh

# Not part of `make test`: each fuzz target in fuzz/ for FUZZ_SECONDS, in the clang sanitizer
# build in build-san/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/run-fuzz.sh

# Not part of `make test`: the game for SOAK_MINUTES of simulated time under random touches, with
# restarts on death; its memory must not grow. SOAK_ASAN=1 runs it in the sanitizer build
# (build-san/).
SOAK_MINUTES ?= 60
SOAK_SEED ?= 19
SOAK_ASAN ?= 0
soak: configure
	@SOAK_MINUTES=$(SOAK_MINUTES) SOAK_SEED=$(SOAK_SEED) SOAK_ASAN=$(SOAK_ASAN) JOBS=$(JOBS) \
		BUILD_DIR=$(BUILD_DIR) bash scripts/run-soak.sh

# PREFIX (default /usr/local) and DESTDIR as usual.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, in $(BUILD_DIR)/.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

# Not part of `make test` (minutes, and root): installs the .deb in a clean Debian chroot made
# with debootstrap and runs the game there with no source tree around.
deb-check: deb
	@bash scripts/check-deb.sh $(BUILD_DIR)

validate: build
	./$(BUILD_DIR)/bin/hushrun --validate

clean:
	rm -rf $(BUILD_DIR)
