# Entry points: make run | make test | make bench | make dev | make build
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
WEB_SOURCES := $(shell find web/app web/src web/public -type f 2>/dev/null) \
               web/package.json web/package-lock.json web/next.config.ts web/tsconfig.json

.PHONY: setup web build run test bench dev clean

setup:
	@scripts/setup

# The export is rebuilt only when a web source changed.
web/out/index.html: $(WEB_SOURCES) | setup
	cd web && NEXT_TELEMETRY_DISABLED=1 npm run build
	@touch web/out/index.html

web: setup web/out/index.html

build: web
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run

test: build
	@scripts/test

bench: build
	@scripts/bench

dev: setup
	@scripts/dev

clean:
	rm -rf $(BUILD) web/out web/.next
