# The two commands a new user needs: `make run` and `make test`.
# Both install the missing Debian packages first, then configure and build:
# `make run` only the game and the files it reads, `make test` everything.
# Every build folder is one of the presets in CMakePresets.json (`cmake --list-presets`).

BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)
SOURCES     = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

.PHONY: all bootstrap configure build game run test package format format-check hooks werror sanitize fuzz bench clean

all: build

bootstrap:
	@bash tools/bootstrap.sh

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: the program with its data files beside it (its target depends on
# them), none of the tests or their fakes.
game: configure
	cmake --build $(BUILD) --target kletomir -j $(JOBS)

run: game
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

# The clang-format check before every commit (tools/hooks/pre-commit).
hooks:
	git config core.hooksPath tools/hooks

werror: bootstrap
	cmake --preset werror
	cmake --build --preset werror -j $(JOBS)

# The whole test suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The libFuzzer targets, built with clang, each run for FUZZ_SECONDS (and at most
# FUZZ_RUNS inputs, -1 for no limit) on its seeds; new inputs stay in build-fuzz.
FUZZ_SECONDS ?= 10
FUZZ_RUNS    ?= -1
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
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
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	python3 bench/report.py --build build-bench $(BENCH_ARGS)

clean:
	rm -rf build-bench $(BUILD) build-werror build-asan build-fuzz
