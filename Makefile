# make run | make test | make bench | make test SAN=1 | make test TSAN=1 | make fuzz
SAN ?= 0
TSAN ?= 0
JOBS ?= $(shell nproc)

# Line tables only: full debug info of the template-heavy sources doubles the compile time of a clean
# build, and backtraces and sanitizer reports need no more than lines.
LINE_TABLES := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

ifeq ($(SAN),1)
BUILD_DIR ?= build-san
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRELO_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD_DIR ?= build-tsan
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
               -DTAVRELO_TSAN=ON
else
BUILD_DIR ?= build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES)
endif
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) > /dev/null
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
# Seconds each fuzzer runs; FUZZERS names some of them (all by default).
FUZZ_SECONDS ?= 600
FUZZERS ?=
# Reuse objects across build folders when ccache is installed; a fresh machine simply builds.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_FLAGS += -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif

.PHONY: all bootstrap configure configure-only build run test bench fuzz format clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@$(CONFIGURE)

# The build folder's configuration alone, for a caller that ran the bootstrap already.
configure-only:
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tavrelo $(ARGS)

# Everything CI runs, in timed phases (see scripts/test-phases).
test:
	@MAKE="$(MAKE)" SAN=$(SAN) TSAN=$(TSAN) BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/test-phases

bench: bootstrap
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRELO_BUILD_BENCH=ON -DTAVRELO_BUILD_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $$(find $(BENCH_DIR)/bench -name 'bench_*' -type f -perm -u+x | sort); do "$$b" || exit 1; done

# The parsers of outside input under libFuzzer (clang); not part of `make test`.
fuzz: bootstrap
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DTAVRELO_FUZZ=ON -DTAVRELO_BUILD_TESTS=OFF $(filter -DCMAKE_%_LAUNCHER=%,$(CMAKE_FLAGS)) > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZERS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-san build-tsan $(BENCH_DIR) $(FUZZ_DIR)
