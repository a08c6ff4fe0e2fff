# The README's commands. Each one first installs what is missing (scripts/install-deps.sh).
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build test demo bench differential windows test-windows test-sanitize fuzz test-fuzz test-valgrind soak clean
WIN_BUILD ?= build-win32

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demo: the sample modules exchange data through the core while the monitor
# watches (examples/demo.vxs); its pages are printed here and pictured in
# $(BUILD)/demo/.
demo: build
	@mkdir -p $(BUILD)/demo
	$(BUILD)/bin/varx-host --out $(BUILD)/demo --log $(BUILD)/demo/Orbiter.log examples/demo.vxs
	@echo "demo: the MFD's pictures are in $(BUILD)/demo/; live in the terminal:" \
	  "$(BUILD)/bin/varx-host --watch examples/demo.vxs"

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer. The core's
# fault guard takes its faults through its own signal handler, which the options
# let it install.
SAN_BUILD ?= build-sanitize
test-sanitize: deps
	@test -f $(SAN_BUILD)/CMakeCache.txt || cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARX_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=allow_user_segv_handler=1:handle_segv=1:detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Ten million mixed calls; memory must stay flat.
soak: build
	$(BUILD)/bin/soak 10000000

# The core's and the monitor's suites under Valgrind's memcheck.
test-valgrind: build
	@scripts/install-deps.sh tools
	scripts/valgrind-suite.sh $(BUILD)

# Fuzzing with libFuzzer (clang), under the sanitizers. test-fuzz runs the kept
# corpus and 30 seconds of new inputs per target; fuzz runs for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
$(FUZZ_BUILD)/CMakeCache.txt:
	@scripts/install-deps.sh tools
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARX_FUZZ=ON -DVARX_SANITIZE=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	for target in core_fuzzer monitor_fuzzer; do \
	  mkdir -p $(FUZZ_BUILD)/fuzz/scratch_$$target && \
	  ASAN_OPTIONS=allow_user_segv_handler=1:handle_segv=1 $(FUZZ_BUILD)/bin/$$target \
	    -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/ \
	    $(CURDIR)/$(FUZZ_BUILD)/fuzz/scratch_$$target $(CURDIR)/fuzz/corpus/$$target || exit 1; \
	done

test-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ASAN_OPTIONS=allow_user_segv_handler=1:handle_segv=1:abort_on_error=1 \
	  ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) -R _fuzzer_

# The Windows libraries: a 32-bit cross-build with MinGW-w64, tested under Wine.
windows:
	@scripts/install-deps.sh windows
	@test -f $(WIN_BUILD)/CMakeCache.txt || cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Wine prefix is made once before the tests start, so that parallel first
# starts do not race to create it.
WINE_ENV = WINEDEBUG=-all WINEPREFIX=$(CURDIR)/$(WIN_BUILD)/wineprefix
test-windows: windows
	$(WINE_ENV) wineboot --init >/dev/null 2>&1 || true
	$(WINE_ENV) ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# The benchmark suite, each benchmark five times (medians reported, as one run on
# a shared machine is noisy); BENCH_ARGS passes other Google Benchmark flags.
bench: build
	$(BUILD)/bench/varx_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_display_aggregates_only=true $(BENCH_ARGS)

# A long differential run of the core against the literal model.
differential: build
	VARX_DIFF_SEED=$${SEED:-1} VARX_DIFF_STEPS=$${STEPS:-100000} $(BUILD)/bin/core_differential_tests

clean:
	rm -rf $(BUILD) build-*
