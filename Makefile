# The front door. Every target first installs the packages that it needs.
# PRESET chooses the build: release (in build/), asan (build-asan/) or tsan (build-tsan/).

PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = $(if $(filter release,$(PRESET)),build,build-$(PRESET))
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp')

.PHONY: all configure test stress plain-x86-64 demo bench format format-check tidy checkers clean

all: configure
	cmake --build --preset $(PRESET) --parallel $(JOBS)

configure:
	@scripts/install-packages build $(if $(filter tsan,$(PRESET)),tsan)
	cmake --preset $(PRESET) --log-level=WARNING

test: all
	ctest --preset $(PRESET) --parallel $(JOBS)

# Five minutes in all: each edition plays for half of them. QUIB_STRESS_SEED repeats a run's choices.
stress: all
	QUIB_STRESS_SECONDS=150 $(BUILD)/tests/plugin/plugin_stress

# The voice's tests and the library's reference renders on an emulated processor without AVX, which takes
# the plain x86-64 code of every signal path; a processor with AVX2 takes a vector version, and the tests
# of `make test` see only that one. Two minutes or so. The Cost tests are left out: they weigh the heap,
# which the tests before them in one process disturb, where CTest gives each test a process of its own.
plain-x86-64: override PRESET = release
plain-x86-64: configure
	@scripts/install-packages plain-x86-64
	cmake --build --preset $(PRESET) --parallel $(JOBS) --target patcher_tests plugin_tests
	qemu-x86_64 -cpu Westmere build/tests/patcher/patcher_tests --gtest_filter='-Cost.*'
	qemu-x86_64 -cpu Westmere build/tests/plugin/plugin_tests --gtest_filter='ReferenceRenders.*'

# Builds only what it plays: the plug-in and the render tool.
demo: override PRESET = release
demo: configure
	cmake --build --preset $(PRESET) --parallel $(JOBS) --target quib_mono_24 velm-render
	@mkdir -p build/demo
	@for preset in examples/*.json; do \
	    build/velm-render build/demo/$$(basename $$preset .json).wav --preset $$preset --hold 8 --seconds 11 || exit; \
	done

bench: override PRESET = release
bench: all
	@for program in runtime voice plugin; do build/bench/$${program}_bench --benchmark_min_time=0.25 || exit; done
	@if command -v csound >/dev/null; then scripts/install-packages compare && bench/compare; \
	else echo "Install csound to compare with it."; fi

format: checkers
	@clang-format -i $(SOURCES)

format-check: checkers
	@clang-format --dry-run --Werror $(SOURCES)

tidy: override PRESET = release
tidy: all checkers
	run-clang-tidy -quiet -p build -j $(JOBS) '^$(CURDIR)/(runtime|patcher|host|standin)/'

checkers:
	@scripts/install-packages checkers

clean:
	rm -rf build build-asan build-tsan
