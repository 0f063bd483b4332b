# make demo: build, then answer a sample message and show what was written.
# make test: build (normal and sanitizer builds), run every test with ctest, then a short
#            pass of each fuzz target.
BUILD       ?= build
SAN_BUILD   ?= build-san
BENCH_BUILD ?= build-bench
PREFIX      ?= /usr/local
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all prereqs build build-san test demo test-fbb fuzz bench install deb clean

all: build

prereqs:
	@tools/ensure-prereqs.sh

build: prereqs
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-san: prereqs
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEPSRV_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)

test: build build-san
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) -E '^fbb'
	fuzz/run.sh 10

demo: build
	@tools/demo.sh $(BUILD)/kepsrv

test-fbb: build
	@tests/fbb/run.sh $(BUILD)/kepsrv

# make fuzz [FUZZ_SECONDS=60]: every libFuzzer target for a bounded time each.
fuzz: prereqs
	fuzz/run.sh $(FUZZ_SECONDS)

# make bench: micro-benchmarks, then whole runs of kepsrv beside cat, grep and awk.
bench: build
	@tools/ensure-prereqs.sh libbenchmark-dev time
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEPSRV_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target kepsrv_benchmarks kepsrv_make_catalogue
	@bench/run.sh $(BENCH_BUILD) $(BUILD)/kepsrv

# make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# make deb: $(BUILD)/kepsrv_1.01_amd64.deb, installing under /usr
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) build-fuzz
