# make run   set up, build the release programs and start varno
# make test  set up, build with sanitizers and run every test
# make bench set up, build the release programs with the benchmarks, install the outside programs
#            the benchmarks compare with (scripts/setup-bench) and run them
# make install  build the release programs and install them under PREFIX
#            (default ~/.local) with the desktop entry and the ".vnus" file type
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

.PHONY: all setup build test run bench install clean format

all: build

setup:
	@scripts/setup

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release

test: setup
	@cmake --preset test >/dev/null
	@cmake --build --preset test
	@ctest --preset test -j $(JOBS)

run: build
	@if [ ! -x build/release/bin/varno ]; then \
	  echo "varno: the main window is not built; 'make build' shows why." >&2; \
	  exit 1; \
	fi
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "varno: no display (DISPLAY is not set); start it on a desktop, or under a virtual display:" >&2; \
	  echo "  scripts/setup --trial && xvfb-run -s '-screen 0 1280x1024x24' build/release/bin/varno" >&2; \
	  exit 1; \
	fi
	@exec build/release/bin/varno

install: build
	@cmake --install build/release --prefix "$(PREFIX)"
	@if command -v update-mime-database >/dev/null; then update-mime-database "$(PREFIX)/share/mime"; fi
	@if command -v update-desktop-database >/dev/null; then update-desktop-database "$(PREFIX)/share/applications"; fi

bench: setup
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@scripts/setup-bench
	@for b in build/bench/bench/*_bench; do [ -x "$$b" ] && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

clean:
	rm -rf build
