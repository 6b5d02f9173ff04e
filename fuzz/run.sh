#!/usr/bin/env bash
# Builds the fuzz preset and runs the reader fuzzer for the given number of seconds
# (default 60). Exits non-zero on a finding; the corpus and any crash input are kept in
# fuzz/corpus-run/ (ignored by git).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target reader_fuzz

corpus=fuzz/corpus-run/reader
mkdir -p "$corpus"
build/fuzz/fuzz/reader_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=fuzz/corpus-run/ "$corpus" </dev/null
