#!/bin/sh
# Fails when the program's x86-64 code holds a packed 32-bit integer multiply: pmulld, pmuldq,
# pmuludq or vpmullq, with or without the VEX or EVEX prefix. Its divisor counts need none.
#   check_no_packed_multiply.sh OBJDUMP PROGRAM
set -eu
listing=$("$1" -d --no-show-raw-insn "$2")
# The listing is read at all: it holds the program's entry point.
printf '%s\n' "$listing" | grep -q '<main>:' || {
    echo "no disassembly of main in $2" >&2
    exit 1
}
found=$(printf '%s\n' "$listing" | awk -F'\t' '$2 ~ /^v?pmul(ld|dq|udq|lq)[ ]/')
if [ -n "$found" ]; then
    printf '%s\n' "packed 32-bit multiplies in $2:" "$found" >&2
    exit 1
fi
