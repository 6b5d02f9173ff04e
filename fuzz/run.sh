#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzzer for the given number of seconds (default 60):
# the console reader, then parse's fast path against its exact one. Exits non-zero on a
# finding; the corpora and any crash input are kept in fuzz/corpus-run/ (ignored by git).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target reader_fuzz parse_fuzz

mkdir -p fuzz/corpus-run/reader fuzz/corpus-run/parse
build/fuzz/fuzz/reader_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=fuzz/corpus-run/ fuzz/corpus-run/reader </dev/null
build/fuzz/fuzz/parse_fuzz -max_total_time="$seconds" -max_len=128 -dict=fuzz/parse.dict \
  -print_final_stats=1 -artifact_prefix=fuzz/corpus-run/parse- fuzz/corpus-run/parse </dev/null
