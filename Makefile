# The two commands of the README, and a few more for developers.
.PHONY: run test deps build asan tsan fuzz bench package tidy clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev

# The README's two commands, for those who prefer make.
run:
	./scripts/run.sh

test:
	./scripts/test.sh

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The store and start-up tests, where tables are read and written on other
# threads. The window's start test runs too but only reports: Qt's own
# uninstrumented thread pools still report races among themselves.
TSAN_TESTS = store/store_tests store/data_module_tests store/crash_safety_tests
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan --target $(notdir $(TSAN_TESTS))
	for t in $(TSAN_TESTS); do TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/$$t || exit 1; done
	cmake --build --preset tsan --target background_start_test
	QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp" build/tsan/tests/mainwindow/background_start_test || true

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

package: deps
	./scripts/package.sh

bench: build
	for b in build/dev/bench/bench_*; do "$$b"; done
	./scripts/start_timing.sh build/dev

# Static analysis of the project's own sources (.clang-tidy).
tidy: build
	git ls-files '*.cpp' | grep -v '^tests/\|^bench/\|^fuzz/' | xargs clang-tidy -p build/dev --quiet

clean:
	rm -rf build
