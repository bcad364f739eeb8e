# The two everyday commands: `make run` builds and starts the program, `make test` builds and runs
# the whole test suite. Both install whatever Debian packages are missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean install package

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program's working folder (settings files, help guide) lies in the build folder, so the
# checkout stays clean; the guide there is the one just built.
RUN_DIR ?= $(BUILD_DIR)/run

run: build
	mkdir -p "$(RUN_DIR)"
	ln -sf "$(abspath $(BUILD_DIR))/カードスクライバ2008ヘルプガイド.pdf" "$(RUN_DIR)/"
	cd "$(RUN_DIR)" && "$(abspath $(BUILD_DIR))/src/app/cardscriber"

install: build
	cmake --install $(BUILD_DIR)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_DIR) -DCARDSCRIBER_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	./bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
