# The front door. Every target installs the packages that it needs and then calls CMake.
# PRESET chooses the build: release (in build/), asan (build-asan/) or tsan (build-tsan/).

PRESET ?= release
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp')

.PHONY: all configure test format format-check tidy checkers clean

all: configure
	cmake --build --preset $(PRESET) --parallel $(JOBS)

configure:
	@scripts/install-packages build $(if $(filter tsan,$(PRESET)),tsan)
	cmake --preset $(PRESET) --log-level=WARNING

test: all
	ctest --preset $(PRESET) --parallel $(JOBS)

format: checkers
	@clang-format -i $(SOURCES)

format-check: checkers
	@clang-format --dry-run --Werror $(SOURCES)

tidy: all checkers
	run-clang-tidy -quiet -p build -j $(JOBS) '^$(CURDIR)/(runtime|patcher|host|standin)/'

checkers:
	@scripts/install-packages checkers

clean:
	rm -rf build build-asan build-tsan
