# make demo: build, then answer a sample message and show what was written.
# make test: build (normal and sanitizer builds), then run every test with ctest.
BUILD     ?= build
SAN_BUILD ?= build-san
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all prereqs build build-san test demo test-fbb clean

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

demo: build
	@tools/demo.sh $(BUILD)/kepsrv

test-fbb: build
	@tests/fbb/run.sh $(BUILD)/kepsrv

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
