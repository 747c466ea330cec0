#!/usr/bin/env bash
# Installs what is missing, builds Vyr and runs every test: the optimised
# build under a virtual X display, then the core and headless tests under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (any report
# fails the run; options in the asan test preset), the contour tracer under
# ThreadSanitizer, then a short run of every
# fuzz target (built with clang), about 60 s in all.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Every source file in the project's format.
git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' |
    xargs -0 clang-format --dry-run -Werror

cmake --preset release
cmake --build --preset release
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset release

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The contour tracer and its thread pool under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

# Sanitizers slow the worst-case inputs about fivefold; allow them 3 s here.
VYR_FUZZ_TIMEOUT="${VYR_FUZZ_TIMEOUT:-3}" bash tests/fuzz/run_fuzz.sh all 60
