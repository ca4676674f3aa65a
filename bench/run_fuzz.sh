#!/bin/sh
# Builds the decoder fuzz target with clang into build-fuzz/ and runs it for SECONDS
# (default 60). The corpus grows in build-fuzz/fuzz-corpus/ and is reused by later runs;
# a crashing input is written to build-fuzz/ and its name printed.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELO_BUILD_FUZZ=ON -DKELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_decoders

mkdir -p "$build/fuzz-corpus"
cd "$build"
exec ./bench/fuzz_decoders "$build/fuzz-corpus" "$root/bench/fuzz/seeds" \
    -dict="$root/bench/fuzz/decoders.dict" -max_total_time="$seconds" -print_final_stats=1
