# The README's commands. Each one first installs what is missing (scripts/install-deps.sh).
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build test bench differential clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmark suite; BENCH_ARGS passes Google Benchmark flags.
bench: build
	$(BUILD)/bench/varx_bench $(BENCH_ARGS)

# A long differential run of the core against the literal model.
differential: build
	VARX_DIFF_SEED=$${SEED:-1} VARX_DIFF_STEPS=$${STEPS:-100000} $(BUILD)/tests/core/core_differential_tests

clean:
	rm -rf $(BUILD) build-*
