# The two commands of the README: `make play` and `make test`. Both set everything up first.
BUILD_DIR ?= build
ARGS ?=
FUZZ_SECONDS ?= 300

.PHONY: setup play test bench fuzz soak format

setup:
	@BUILD_DIR=$(BUILD_DIR) ./scripts/setup.sh

play: setup
	@./scripts/play.sh $(ARGS)

test: setup
	@cd $(BUILD_DIR) && ctest --output-on-failure -j "$$(nproc)"

bench: setup
	@./scripts/bench.sh

fuzz: setup
	@BUILD_DIR=$(BUILD_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh

# Sanitized builds beside build/: ASan+UBSan for bot-played levels, TSan for the slicing kit.
soak: setup
	@./scripts/soak.sh

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
