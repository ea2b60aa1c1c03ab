# The two commands of the README, and the fuzz and benchmark runs.
#   make run   install what is missing, build, register the servers and sample data, start
#   make test  install what is missing, build with sanitizers, check formatting, run every test

JOBS ?= $(shell nproc)
TEST_BUILD := build/test
RELEASE_BUILD := build/release
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test deps build-release fuzz bench format

deps:
	@scripts/install-deps

build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDRIX_TESTS=OFF \
	  -DONDRIX_BENCH=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

run: build-release
	@scripts/setup-user $(RELEASE_BUILD)/bin

test: deps
	@scripts/check-format
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDRIX_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DONDRIX_FUZZ=ON -DONDRIX_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

bench: build-release
	@for b in $(RELEASE_BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
