# The README's commands. Each one first installs what is missing (scripts/install-deps.sh).
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build quiet-build install test bench-page link-screenshot sdk-table command-table demo bench bench-windows differential windows test-windows test-sanitize test-tsan fuzz test-fuzz test-valgrind soak clean

all: build

deps:
	@scripts/install-deps.sh

# Every build folder is a preset of CMakePresets.json, configured into the folder
# its variable names (BUILD, SAN_BUILD, ...); CMAKE_FLAGS go to every configure.
CONFIGURE = cmake --preset default -B "$(BUILD)" $(CMAKE_FLAGS)

$(BUILD)/CMakeCache.txt: | deps
	$(CONFIGURE)

# make build shows the whole build; demo and test build quietly first
# (quiet-build: the progress on one line, warnings and errors in full).
build: deps $(BUILD)/CMakeCache.txt
	cmake --build "$(BUILD)" -j $(JOBS)

quiet-build: deps
	@test -f "$(BUILD)/CMakeCache.txt" || scripts/quiet-build.sh $(CONFIGURE)
	@scripts/quiet-build.sh cmake --build "$(BUILD)" -j $(JOBS)

# The kit an author builds modules with: make install PREFIX=/some/where
# (quoted: a prefix may have blanks).
PREFIX ?= /usr/local
install: build
	cmake --install "$(BUILD)" --prefix "$(PREFIX)"

# The suite's progress on one line where the output is a terminal, then its
# summary and what failed.
test: quiet-build
	@scripts/install-deps.sh browser
	@ctest --test-dir "$(BUILD)" --progress --output-on-failure -j $(JOBS)

# The SDK-surface table of docs/stand-in-host.md, from our SDK headers and what the
# stand-in host's build defines (a test fails when the page's is not this).
sdk-table: build
	python3 scripts/sdk_table.py --build $(BUILD) --write docs/stand-in-host.md

# The README's table of the runner's commands, from the runner's own command
# table (a test fails when the README's is not this).
command-table: build
	python3 scripts/command_table.py --runner $(BUILD)/bin/varx-host --write README.md

# The demo: the sample modules exchange data through the core while the monitor
# watches (examples/demo.vxs); its pages are printed here and pictured in
# $(BUILD)/demo/.
demo: quiet-build
	@mkdir -p "$(BUILD)/demo"
	@"$(BUILD)/bin/varx-host" --out "$(BUILD)/demo" --log "$(BUILD)/demo/Orbiter.log" examples/demo.vxs
	@echo "demo: the MFD's pictures are in $(BUILD)/demo/; live in the terminal:" \
	  "$(BUILD)/bin/varx-host --watch examples/demo.vxs"

# The inspector page under load in headless Chromium (10,000 variables, 10% changing at
# 20 Hz), and the simulation thread's time with the page open (bench/page_bench.js).
bench-page: build
	@scripts/install-deps.sh browser
	NODE_PATH="$(BUILD)/tests/link/npm/node_modules" node bench/page_bench.js --host "$(BUILD)/bin/varx-host" \
	  --npm "$(BUILD)/tests/link/npm"

# The README's picture of the inspector page, docs/live-link.png, of examples/live.vxs.
link-screenshot: build
	@scripts/install-deps.sh browser
	NODE_PATH="$(BUILD)/tests/link/npm/node_modules" node scripts/link_screenshot.js --host "$(BUILD)/bin/varx-host" \
	  --out docs/live-link.png

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer. The core's
# fault guard takes its faults through its own signal handler, which the options
# let it install.
SAN_BUILD ?= build-sanitize
test-sanitize: deps
	@test -f $(SAN_BUILD)/CMakeCache.txt || cmake --preset sanitize -B $(SAN_BUILD) $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=allow_user_segv_handler=1:handle_segv=1:detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The whole suite under ThreadSanitizer, which fails the tests of calls from other
# threads (CTest label "threads") on any race.
TSAN_BUILD ?= build-tsan
test-tsan: deps
	cmake --preset tsan -B $(TSAN_BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS)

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
	cmake --preset fuzz -B $(FUZZ_BUILD) $(CMAKE_FLAGS)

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

# The Windows libraries, for the simulator's two editions: build-win32/ (x86)
# and build-win64/ (x64), cross-built with MinGW-w64, their seams in the
# simulator's C++ ABI by clang; tested under Wine, each test program being the
# stand-in orbiter.exe.
# Each edition is a preset (its toolchain there) and its build folder build-EDITION.
WIN_ARCHS = win32 win64

windows:
	@scripts/install-deps.sh windows
	@for a in $(WIN_ARCHS); do \
	  test -f build-$$a/CMakeCache.txt || cmake --preset $$a $(CMAKE_FLAGS) || exit 1; \
	  cmake --build build-$$a -j $(JOBS) || exit 1; \
	done

# Each Wine prefix is made once before its tests start, so that parallel first
# starts do not race to create it.
test-windows: windows
	@for a in $(WIN_ARCHS); do \
	  echo "== $$a"; \
	  export WINEDEBUG=-all WINEPREFIX=$(CURDIR)/build-$$a/wineprefix; \
	  wineboot --init >/dev/null 2>&1 || true; \
	  ctest --test-dir build-$$a --output-on-failure -j $(JOBS) || exit 1; \
	done

# The release (release/dist.sh): the simulator's add-on zips for DIST_EDITIONS,
# the author's kit and SHA256SUMS in $(DIST)/, built in build folders of their
# own under $(DIST_BUILD)/. test-dist makes it twice from scratch and compares
# the bytes, then tries each zip unpacked under Wine and the kit from its
# tarball (tests/release/test_dist.sh, in build-test-dist/).
DIST ?= dist
DIST_BUILD ?= build-dist
DIST_EDITIONS ?= x86 x64
.PHONY: dist test-dist
dist:
	@scripts/install-deps.sh windows
	release/dist.sh --builds "$(DIST_BUILD)" --out "$(DIST)" --jobs $(JOBS) --editions "$(DIST_EDITIONS)" \
	  --cmake-flags "$(CMAKE_FLAGS)"

test-dist:
	@scripts/install-deps.sh windows
	tests/release/test_dist.sh --jobs $(JOBS) --editions "$(DIST_EDITIONS)" --cmake-flags "$(CMAKE_FLAGS)"

# The benchmark suite, each benchmark five times (medians reported, as one run on
# a shared machine is noisy); BENCH_ARGS passes other Google Benchmark flags.
bench: build
	$(BUILD)/bench/varx_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_display_aggregates_only=true $(BENCH_ARGS)

# The cases docs/performance.md compares across platforms (not the literal model's,
# which take minutes under Wine, nor the memory cases, which read glibc's
# allocator), on Linux and then on both Windows editions under Wine, in one run,
# each five times, pinned to one core where BENCH_CPU names one (make
# bench-windows BENCH_CPU=3); then their tables side by side
# (scripts/bench_table.py; the JSON of each stays in its build folder).
BENCH_COMPARED = ^BM_(Put|Get|MapBaseline|FindAll|FindAllDeparted|FindAllVessels|Refresh|GuardedFault)(/|$$)
BENCH_CPU ?=
BENCH_PIN = $(if $(BENCH_CPU),taskset -c $(BENCH_CPU))
bench-windows: quiet-build windows
	@echo "== linux"
	@$(BENCH_PIN) $(BUILD)/bench/varx_bench --benchmark_filter='$(BENCH_COMPARED)' --benchmark_repetitions=5 \
	  --benchmark_display_aggregates_only=true --benchmark_out=$(BUILD)/bench-compared.json $(BENCH_ARGS)
	@for a in $(WIN_ARCHS); do \
	  echo "== $$a"; \
	  export WINEDEBUG=-all WINEPREFIX=$(CURDIR)/build-$$a/wineprefix; \
	  wineboot --init >/dev/null 2>&1 || true; \
	  $(BENCH_PIN) wine build-$$a/bin/varx_bench/orbiter.exe --benchmark_filter='$(BENCH_COMPARED)' \
	    --benchmark_repetitions=5 --benchmark_out=build-$$a/bench-compared.json $(BENCH_ARGS) || exit 1; \
	done
	@echo
	@python3 scripts/bench_table.py linux=$(BUILD)/bench-compared.json x86=build-win32/bench-compared.json \
	  x64=build-win64/bench-compared.json

# A long differential run of the core against the literal model.
differential: build
	VARX_DIFF_SEED=$${SEED:-1} VARX_DIFF_STEPS=$${STEPS:-100000} $(BUILD)/bin/core_differential_tests

clean:
	rm -rf $(BUILD) build-* $(DIST)
