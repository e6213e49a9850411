# The two commands a new user needs: `make run` and `make test`.
# Both install the missing Debian packages first, then configure and build.

BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)
SOURCES     = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

.PHONY: all bootstrap configure build run test package format format-check werror sanitize fuzz bench clean

all: build

bootstrap:
	@bash tools/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./kletomir

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# The Debian package, built by CPack into $(BUILD)/: install it with apt-get install ./$(BUILD)/kletomir_*.deb
package: build
	cmake --build $(BUILD) --target package

# Maintainers' checks, run by CI after `make test`.
format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

werror: bootstrap
	cmake -S . -B build-werror -G Ninja -DKLETOMIR_WERROR=ON
	cmake --build build-werror -j $(JOBS)

# The whole test suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: bootstrap
	CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKLETOMIR_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest -j $(JOBS) --output-on-failure --timeout 600

# The libFuzzer targets, built with clang, each run for FUZZ_SECONDS (and at most
# FUZZ_RUNS inputs, -1 for no limit) on its seeds; new inputs stay in build-fuzz.
FUZZ_SECONDS ?= 10
FUZZ_RUNS    ?= -1
fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKLETOMIR_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target kletomir_fuzzers
	@for f in build-fuzz/tests/fuzz/fuzz_*; do \
		[ -f "$$f" ] && [ -x "$$f" ] || continue; \
		name=$$(basename "$$f"); mkdir -p "build-fuzz/tests/fuzz/corpus_$$name"; \
		log="build-fuzz/tests/fuzz/$$name.log"; echo "== $$name"; \
		if "$$f" -max_total_time=$(FUZZ_SECONDS) -runs=$(FUZZ_RUNS) -rss_limit_mb=2048 -timeout=10 \
			"build-fuzz/tests/fuzz/corpus_$$name" "tests/fuzz/corpus/$${name#fuzz_}" >"$$log" 2>&1; \
		then grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$$log"; \
		else tail -n 60 "$$log"; exit 1; fi; \
	done

# Speed and memory figures: Google Benchmark programs, the start-up and idle scripts, and a
# summary of every figure against its goal.
bench: bootstrap
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLETOMIR_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	python3 bench/report.py --build build-bench $(BENCH_ARGS)

clean:
	rm -rf build-bench $(BUILD) build-werror build-asan build-fuzz
