# make run   installs what building and running need, builds, and starts RIDEOMETRICS in build/play
# make test  installs what the tests need too, builds, and runs the whole test suite
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test test-dates deps test-deps configure program build sanitize-test fuzz-smoke bench package clean

deps:
	@sh tools/install_dependencies.sh

test-deps:
	@sh tools/install_dependencies.sh --tests

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIDEO_WERROR=ON >/dev/null

# Just the program and its picture file.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target rideometrics rider_pictures

build: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: program
	cd $(BUILD)/play && exec ../rideometrics

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same suite on dates years ahead: the clock of every process shifted by libfaketime,
# its monotonic clock included.
FAR_DATES ?= 2027-06-15 2031-03-01 2038-01-20
test-dates: build
	@for day in $(FAR_DATES); do echo "The suite on $$day:"; \
	  (cd $(BUILD) && LD_PRELOAD=$$(dpkg -L libfaketime | grep '/libfaketime.so.1$$') \
	    FAKETIME="@$$day 12:00:00" ctest --output-on-failure -j $(JOBS)) || exit 1; done

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test: test-deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DRIDEO_SANITIZE=ON -DRIDEO_WERROR=ON >/dev/null
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# Each fuzz target for a short bounded time.
fuzz-smoke:
	@sh tools/install_dependencies.sh --tests clang libclang-rt-14-dev
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=Debug -DRIDEO_FUZZ=ON -DRIDEO_WERROR=ON >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	sh fuzz/run_all.sh $(BUILD)-fuzz 20

bench: build
	sh bench/run_bench.sh $(BUILD)

# The Debian package, from a Release build without the tests:
# $(BUILD)-package/rideometrics_1.0.0_amd64.deb, with Debian's hardening flags.
package:
	@sh tools/install_dependencies.sh --packaging
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CXXFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(BUILD)-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(BUILD)-package -j $(JOBS)
	cd $(BUILD)-package && cpack

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-package
