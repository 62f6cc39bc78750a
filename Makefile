# Zonaklok: the two set-up commands (make run, make test) and a few helpers around CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja

.PHONY: all deps build run test test-fast asan tsan install uninstall deb bench clean web

all: build

deps:
	@tools/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zonaklok $(ARGS)

# The whole suite, then the same suite built with AddressSanitizer and UBSan, then the tests that
# start threads built with ThreadSanitizer.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) asan
	$(MAKE) tsan

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DZONAKLOK_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# ThreadSanitizer, optimised as the release is, on the programs that start threads.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZONAKLOK_TSAN=ON -DZONAKLOK_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target faeden_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L faeden

# DESTDIR is honoured (cmake --install reads it from the environment). Builds only what it installs:
# the clock, its help viewer, the host and drawing modules and the translations; the tests and benchmarks are left alone.
INSTALLIERT := zonaklok view.exe zk_host_x11 zk_host_wayland zk_zeichnen zk_zugang zk_uebersetzungen

install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLIERT)
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian source and binary packages (zonaklok_VERSION.dsc and .tar.xz, zonaklok_VERSION_ARCH.deb
# with its -dbgsym, the .changes) in $(DEB_BUILD)/, built by dpkg-buildpackage in a clean copy of
# the tree there: the files git tracks, and new ones it does not ignore, as they are now.
# DEB_BUILD_OPTIONS is honoured (nocheck leaves the tests out).
DEB_BUILD ?= build-deb
deb: deps
	rm -rf $(DEB_BUILD)/zonaklok $(DEB_BUILD)/zonaklok_* $(DEB_BUILD)/zonaklok-dbgsym_*
	mkdir -p $(DEB_BUILD)/zonaklok
	git ls-files -z --cached --others --exclude-standard | \
	  xargs -0 sh -c 'for f; do [ -e "$$f" ] && printf "%s\0" "$$f"; done' sh | \
	  xargs -0 cp -P --parents -t $(DEB_BUILD)/zonaklok
	cd $(DEB_BUILD)/zonaklok && \
	  DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc
	@ls $(DEB_BUILD)/*.changes

# The clock as a web site: built with Debian's emscripten in build-web/, and what is published, and
# only that, in build-web/site/ (tools/web-bauen). Serve that folder over HTTP: a browser loads no
# .wasm from file://.
WEB_BUILD ?= build-web
web: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zk-web-werkzeuge
	JOBS=$(JOBS) tools/web-bauen . $(WEB_BUILD) $$(cat $(BUILD)/web-werkzeuge)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -fv
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' -n 1 dirname | sort -u | \
	  grep '/zonaklok$$' | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(DEB_BUILD) $(WEB_BUILD)
