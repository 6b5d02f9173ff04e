#!/usr/bin/env bash
# The divisor kernels' inner loops on paper for AArch64, which these machines cannot time. From
# the programs of an aarch64 build (the shipped one, with the NEON kernel, and the one with the
# scalar kernel forced), the loop each spends its time in: the innermost loop around the code
# that qemu-user runs most often on the input 1000 0 7. For each loop: its instructions, the
# lanes an iteration decides (4 for each multiply of .4s lanes, else 1), and llvm-mca's cycles
# per iteration on Neoverse N1 and Cortex-A76, and per 4 lanes; then the NEON loop's cycles per
# 4 lanes as a fraction of the scalar loop's. llvm-mca runs every instruction of a body, so for
# the scalar loop that is the path where the power of two of j divides x. A model, not a
# measurement.
# Usage: bench/aarch64_loop_model.sh [BUILD]   (BUILD defaults to build/aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/aarch64}
sysroot=/usr/aarch64-linux-gnu
cpus=(neoverse-n1 cortex-a76)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The value of hexadecimal digits, for the awk programs below (mawk has no strtonum).
awk_hex='
    function hex(digits,    value, i) {
        value = 0
        for (i = 1; i <= length(digits); i++) {
            value = value * 16 + index("0123456789abcdef", tolower(substr(digits, i, 1))) - 1
        }
        return value
    }'

# hottest_offset PROGRAM: the offset in PROGRAM of the code that qemu-user's execution trace
# shows starting a translated block most often, on the input 1000 0 7.
hottest_offset() {
    printf '1000 0 7\r\n\r\n' |
        qemu-aarch64 -L "$sysroot" -d page,exec,nochain -D "$work/trace" "$1" >/dev/null
    awk "$awk_hex"'
        # The program is the first mapping with code; its start is where offset 0 lies.
        base == "" && / r-x$/ { base = hex(substr($1, 1, index($1, "-") - 1)) }
        /^Trace / {
            split($0, fields, "/")
            count[fields[2]]++
        }
        END {
            for (pc in count) {
                if (count[pc] > most) {
                    most = count[pc]
                    hottest = pc
                }
            }
            printf "%x\n", hex(hottest) - base
        }
    ' "$work/trace"
}

# loop_around PROGRAM OFFSET: the body, as assembly that llvm-mca reads, of the shortest loop (a
# branch back to an earlier address of the same function) that holds OFFSET.
loop_around() {
    aarch64-linux-gnu-objdump -d --no-show-raw-insn "$1" | awk -v wanted="$2" "$awk_hex"'
        BEGIN { hot = hex(wanted) }
        /^[0-9a-f]+ <.*>:$/ { count = 0; next }
        /^ *[0-9a-f]+:\t/ {
            line = $0
            sub(/^ */, "", line)
            address = hex(substr(line, 1, index(line, ":") - 1))
            text = substr(line, index(line, "\t") + 1)
            sub(/[ \t]*\/\/.*$/, "", text)
            count++
            at[count] = address
            code[count] = text
            if (!match(text, /^(b\.[a-z]+|b|cbn?z|tbn?z)\t.*[0-9a-f]+ </)) {
                next
            }
            target = text
            sub(/ <.*$/, "", target)
            sub(/^.*[ \t,]/, "", target)
            target = hex(target)
            if (target >= address || hot < target || hot > address) {
                next
            }
            first = count
            while (first > 1 && at[first] > target) {
                first--
            }
            if (at[first] != target || (best != "" && count - first + 1 >= bestLength)) {
                next
            }
            best = ""
            for (i = first; i <= count; i++) {
                instruction = code[i]
                label = i == count ? ".Lloop" : ".Lout"
                sub(/[0-9a-f]+ <[^>]*>$/, label, instruction)
                best = best "\t" instruction "\n"
            }
            bestLength = count - first + 1
        }
        END {
            if (best == "") {
                exit 1
            }
            printf ".Lloop:\n%s", best
        }
    '
}

declare -A cycles_per_4
# report NAME PROGRAM: the loop, its counts and llvm-mca's cycles for each CPU.
report() {
    local name=$1 program=$2 offset body instructions lanes
    offset=$(hottest_offset "$program")
    body=$(loop_around "$program" "$offset") || {
        echo "no loop around offset $offset in $program" >&2
        exit 1
    }
    instructions=$(grep -c $'^\t' <<<"$body")
    lanes=$(($(grep -c $'^\tmul\tv[0-9]*\\.4s' <<<"$body" || true) * 4))
    [ "$lanes" -gt 0 ] || lanes=1
    echo "== $name: the loop around $offset of $program: $instructions instructions for" \
        "$lanes lanes, $(awk -v i="$instructions" -v l="$lanes" 'BEGIN { printf "%.2f", i * 4 / l }')" \
        "per 4 lanes"
    sed -n '2,$p' <<<"$body"
    for cpu in "${cpus[@]}"; do
        local cycles per4
        cycles=$(llvm-mca -mtriple=aarch64 -mcpu="$cpu" -iterations=1000 <<<"$body" 2>/dev/null |
            awk '/^Iterations:/ { n = $2 } /^Total Cycles:/ { printf "%.2f", $3 / n }')
        per4=$(awk -v c="$cycles" -v l="$lanes" 'BEGIN { printf "%.2f", c * 4 / l }')
        echo "   llvm-mca -mcpu=$cpu: $cycles cycles per iteration, $per4 per 4 lanes"
        cycles_per_4[$name,$cpu]=$per4
    done
}

report neon "$build/app/trigroups"
report scalar "$build/tests/run/trigroups_scalar_kernel"
for cpu in "${cpus[@]}"; do
    echo "$cpu: neon / scalar per 4 lanes = $(awk -v n="${cycles_per_4[neon,$cpu]}" \
        -v s="${cycles_per_4[scalar,$cpu]}" 'BEGIN { printf "%.3f", n / s }') (a model)"
done
