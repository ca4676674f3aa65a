#!/bin/sh
# Builds a fuzz target with clang into build-fuzz/ (or $KELO_FUZZ_BUILD_DIR) and runs it
# for SECONDS (default 60). TARGET is "decoders" (every service decoder, the default),
# "records" (the workout and health score reads of the screens' repositories) or
# "getresult" (the host's "getResult" handler with a fake service). Each target's corpus
# grows in build-fuzz/<target>-corpus/ and is reused by later runs; a crashing input is
# written to build-fuzz/ and its name printed.
set -eu

target=${1:-decoders}
seconds=${2:-60}
case "$target" in
  decoders|records|getresult) ;;
  *) echo "usage: $0 [decoders|records|getresult] [seconds]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KELO_FUZZ_BUILD_DIR:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELO_BUILD_FUZZ=ON -DKELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "fuzz_$target"

mkdir -p "$build/$target-corpus"
cd "$build"
exec "./bench/fuzz_$target" "$build/$target-corpus" "$root/bench/fuzz/${target}_seeds" \
    -dict="$root/bench/fuzz/$target.dict" -max_total_time="$seconds" -print_final_stats=1
