# The two commands of the README, and a few more for developers.
.PHONY: run test deps build asan fuzz bench package tidy clean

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

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

package: deps
	./scripts/package.sh

bench: build
	for b in build/dev/bench/bench_*; do "$$b"; done

# Static analysis of the project's own sources (.clang-tidy).
tidy: build
	git ls-files '*.cpp' | grep -v '^tests/\|^bench/\|^fuzz/' | xargs clang-tidy -p build/dev --quiet

clean:
	rm -rf build
