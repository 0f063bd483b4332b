# SPDX-License-Identifier: GPL-2.0-or-later
# make demo: build kepsrv and satdat, then answer a sample message and show what was written.
# make test: every check the project makes of itself (tools/make-test.sh): the test builds
#            (normal and sanitizers) and the builds users make, all with warnings as errors,
#            the package and lintian, the licence tags, the documented examples, every test
#            with ctest in both test builds, then a short pass of each fuzz target.
BUILD       ?= build
SAN_BUILD   ?= build-san
CI_BUILD    ?= build-ci
DEMO_BUILD  ?= build-demo
DEB_BUILD   ?= build-deb
BENCH_BUILD ?= build-bench
INSTALL_BUILD ?= build-install
PREFIX      ?= /usr/local
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# The build of the benchmarks and of bench's other programs (make bench, make link-order).
BENCH_CONFIGURE = cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEPSRV_BENCH=ON -DKEPSRV_STATIC=OFF

.PHONY: all prereqs build build-san test demo test-fbb fuzz bench link-order install deb clean

all: build

# satdat reads OMM in XML with expat and in JSON with nlohmann's JSON library (headers only).
# lld, where it is there, links the static kepsrv with a typical run's functions together
# (server/link_order.txt); a build without it goes on with the default layout.
LIBRARIES := libexpat1-dev nlohmann-json3-dev
WANTED    := lld

prereqs:
	@tools/ensure-prereqs.sh libgtest-dev $(LIBRARIES)
	@tools/ensure-prereqs.sh --wanted $(WANTED)

build: prereqs
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-san: prereqs
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEPSRV_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)

test: prereqs
	@BUILD=$(BUILD) SAN_BUILD=$(SAN_BUILD) CI_BUILD=$(CI_BUILD) JOBS=$(JOBS) tools/make-test.sh

# make test-STAGE: one stage of make test, after the stages it needs (make test-format,
# make test-tests, ...; tools/make-test.sh --help lists them).
test-%: prereqs
	@BUILD=$(BUILD) SAN_BUILD=$(SAN_BUILD) CI_BUILD=$(CI_BUILD) JOBS=$(JOBS) \
	  tools/make-test.sh --only $*

# Only the two programs, without the tests and their framework; the build says nothing but
# its warnings and errors.
demo:
	@tools/ensure-prereqs.sh $(LIBRARIES)
	@tools/ensure-prereqs.sh --wanted $(WANTED)
	@cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(DEMO_BUILD) -j $(JOBS) --target kepsrv satdat >/dev/null
	@tools/demo.sh $(DEMO_BUILD)/kepsrv

test-fbb: build
	@tools/ensure-prereqs.sh python3 python3-sgp4
	@tools/ensure-prereqs.sh --fbb $(BUILD)/fbb-pkg || true
	@tests/fbb/run.sh $(BUILD)/kepsrv

# make fuzz [FUZZ_SECONDS=60]: every libFuzzer target for a bounded time each.
fuzz: prereqs
	fuzz/run.sh $(FUZZ_SECONDS)

# make bench: micro-benchmarks, then whole runs of the source build's kepsrv (linked
# statically) beside cat, grep, awk and the test-side pass finder; in the typical message, one
# linked dynamically, as the Debian package has it, a program that does nothing and one that
# makes a typical run's system calls alone are timed beside it; then the costliest pass
# messages (bench/pass_budget.sh).
bench: build
	@tools/ensure-prereqs.sh libbenchmark-dev time python3-sgp4
	@$(BENCH_CONFIGURE) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target kepsrv_benchmarks kepsrv_make_catalogue \
	  kepsrv kepsrv_do_nothing kepsrv_typical_floor kepsrv_typical_calls kepsrv_list_floor
	@BENCH_ALSO="$(BENCH_BUILD)/kepsrv $(BENCH_BUILD)/bench/kepsrv_do_nothing" \
	  bench/run.sh $(BENCH_BUILD) $(BUILD)/kepsrv
	@echo
	@bench/pass_budget.sh $(BUILD)/kepsrv $(BENCH_BUILD)/bench/kepsrv_make_catalogue

# make link-order: server/link_order.txt written anew from runs of the static kepsrv traced
# one instruction at a time (tools/link-order.sh, about a minute), for the next build to link
# by; after a change that renames, adds or removes much of what a typical run executes.
link-order: build
	@tools/ensure-prereqs.sh libbenchmark-dev
	@$(BENCH_CONFIGURE) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target kepsrv_first_executed
	@tools/link-order.sh $(BUILD)/kepsrv $(BENCH_BUILD)/bench/kepsrv_first_executed

# make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]: the two programs built for use
# (Release, no tests, so no test framework needed), installed stripped with their manual
# pages and documents.
install:
	@tools/ensure-prereqs.sh $(LIBRARIES)
	@tools/ensure-prereqs.sh --wanted $(WANTED)
	@cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(INSTALL_BUILD) -j $(JOBS) >/dev/null
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix $(PREFIX) --strip

# make deb [KEPSRV_MAINTAINER="Name <address>"]: $(DEB_BUILD)/kepsrv_1.01_amd64.deb, built by
# dpkg-buildpackage -us -uc -b from debian/ (the Debian flags, linked dynamically): kepsrv in
# the server folder of Debian's fbb package (linked from /usr/bin), its configuration in
# /etc/kepsrv, its log in /var/log/kepsrv, the update timer (off until enabled).
export KEPSRV_MAINTAINER
deb:
	@tools/ensure-prereqs.sh build-essential dpkg-dev debhelper $(LIBRARIES)
	@JOBS=$(JOBS) tools/build-deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(CI_BUILD) $(DEMO_BUILD) $(DEB_BUILD) $(BENCH_BUILD) $(INSTALL_BUILD) \
	  build-fuzz
