# The two commands of the README, and the fuzz and benchmark runs.
#   make run   install what is missing, build, register the servers and sample data, start
#   make test  install what is missing, build with sanitizers, check formatting, run every test
#   make bench-real  install Debian's dictd databases, convert them and measure beside sdcv and dictd

JOBS ?= $(shell nproc)
TEST_BUILD := build/test
RELEASE_BUILD := build/release
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test deps build-release build-bench fuzz bench bench-real format

deps:
	@scripts/install-deps

# What running needs, without tests and benchmarks; CMake says only what is wrong.
RELEASE_CONFIGURE := cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DONDRIX_TESTS=OFF --log-level=WARNING

build-release: deps
	@echo "Building the program in $(RELEASE_BUILD) (the first build takes a while)"
	@$(RELEASE_CONFIGURE) -DONDRIX_BENCH=OFF
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The same build with the benchmarks added.
build-bench: deps
	@$(RELEASE_CONFIGURE) -DONDRIX_BENCH=ON
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)

run: build-release
	@scripts/setup-user $(RELEASE_BUILD)/bin
	@scripts/start-lexiscope $(RELEASE_BUILD)/bin

test: deps
	@scripts/check-format
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDRIX_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --resource-spec-file ctest-resources.json

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DONDRIX_FUZZ=ON -DONDRIX_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

REAL_DATA := $(RELEASE_BUILD)/real-data
# Pinned to one core when BENCH_CPU is set (the machine may be shared).
BENCH_PIN := $(if $(BENCH_CPU),taskset -c $(BENCH_CPU),)

# The real-dictionary benchmark runs here only when its packages are installed already.
bench: build-bench
	@n=$$(dpkg-query -W -f='$${Status}\n' dict-freedict-deu-eng dict-de-en dict-freedict-eng-deu \
	    dict-freedict-lit-eng dict-freedict-eng-lit dictd dict dictfmt 2>/dev/null | \
	    grep -c '^install ok installed$$'); \
	if [ "$$n" = 8 ]; then bench/real/prepare.sh $(RELEASE_BUILD)/bin $(REAL_DATA) || exit 1; \
	else skip="bench_real_dictionary bench_title_list_start"; fi; \
	for b in $(RELEASE_BUILD)/bin/bench_*; do \
	  case " $$skip " in *" $$(basename $$b) "*) continue;; esac; echo "== $$b"; \
	  ONDRIX_REAL_DATA=$(REAL_DATA) $(BENCH_PIN) $$b || exit 1; done

bench-real: build-bench
	bench/real/prepare.sh $(RELEASE_BUILD)/bin $(REAL_DATA)
	ONDRIX_REAL_DATA=$(REAL_DATA) $(BENCH_PIN) $(RELEASE_BUILD)/bin/bench_real_dictionary
	ONDRIX_REAL_DATA=$(REAL_DATA) $(BENCH_PIN) $(RELEASE_BUILD)/bin/bench_title_list_start

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
