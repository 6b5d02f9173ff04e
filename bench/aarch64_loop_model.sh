#!/usr/bin/env bash
# The divisor kernels' inner loops on paper for AArch64, which these machines cannot time: a
# model, not a measurement. From the programs of an aarch64 build (the shipped one, with the
# NEON kernel, and the one with the scalar kernel forced):
#  - the NEON kernel's three inner loops of four terms together, taken from the disassembly of
#    its four-term block loop: the count of 8 divisors for each term, the test of a group of 32
#    divisors against all four terms (the one with smin), and the count of a group so found;
#  - the scalar kernel's loop: the innermost loop around the code that qemu-user's execution
#    trace starts most often on the input 1000 0 7, whole (the pairs where j's power of two
#    divides x) and without the part that its forward branch skips (the other pairs);
# each with its instructions and llvm-mca's cycles per iteration on Neoverse N1 and Cortex-A76.
# Then both kernels' cycles per pair of the worst input (the 1,518,401,948 trial divisions of
# 65535 0 2147450880), from how many of its pairs fall in each loop: the blocks below 2048 are
# counted directly, the groups of 32 from 2048 on are tested, and RECOUNTED of them (the share
# that the x86-64 kernels count on that input, 0.076, the same code on every target) counted
# again; the scalar edges of each range cost the scalar loop. The scalar loop's longer path
# takes two thirds of the pairs: 2^t divides T(i) for a share 2^-t of the terms, and a share
# 2^-(t+1) of the trial divisors have t factors 2, so sum 2^-(2t+1) = 2/3. The lanes 8b (under
# 2% more, for the terms that 8 divides) and the few blocks that one term of four has beyond
# the others are left out.
# Usage: bench/aarch64_loop_model.sh [BUILD [RECOUNTED]]   (build/aarch64, 0.076)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/aarch64}
recounted=${2:-0.076}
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

# innermost_loops PROGRAM FUNCTION [OFFSET]: the bodies, as assembly that llvm-mca reads, of the
# loops (a branch back to an earlier address of the same function) of the functions whose
# demangled name starts with FUNCTION that hold no other loop; with OFFSET, only the shortest
# loop that holds it. Each body starts with a line "# loop FIRST LAST" (hexadecimal addresses).
innermost_loops() {
    aarch64-linux-gnu-objdump -d -C --no-show-raw-insn "$1" |
        awk -v function_name="$2" -v wanted="${3:-}" "$awk_hex"'
        function flush(    l, m, inner, i, best, length_) {
            best = 0
            for (l = 1; l <= loops; l++) {
                inner = 1
                for (m = 1; m <= loops; m++) {
                    if (m != l && first[m] >= first[l] && last[m] <= last[l] &&
                        (first[m] != first[l] || last[m] != last[l])) {
                        inner = 0
                    }
                }
                if (wanted != "") {
                    length_ = last[l] - first[l]
                    if (at[first[l]] <= hex(wanted) && hex(wanted) <= at[last[l]] &&
                        (best == 0 || length_ < last[best] - first[best])) {
                        best = l
                    }
                } else if (inner) {
                    emit(l)
                }
            }
            if (best != 0) {
                emit(best)
            }
            loops = 0
            count = 0
        }
        # Each instruction with its address and any branch target after it, for without_skipped.
        function emit(l,    i, instruction, target) {
            printf "# loop %x %x\n", at[first[l]], at[last[l]]
            for (i = first[l]; i <= last[l]; i++) {
                instruction = code[i]
                target = ""
                if (match(instruction, /[0-9a-f]+ <[^>]*>$/)) {
                    target = substr(instruction, RSTART, RLENGTH)
                    sub(/ .*/, "", target)
                    sub(/[0-9a-f]+ <[^>]*>$/, i == last[l] ? ".Lloop" : ".Lout", instruction)
                }
                printf "\t%s\t// %x %s\n", instruction, at[i], target
            }
        }
        /^[0-9a-f]+ <.*>:$/ {
            flush()
            name = substr($0, index($0, "<") + 1)
            sub(/^[^ (<]+ /, "", name)  # the return type of a function template
            inside = index(name, function_name) == 1
            next
        }
        inside && /^ *[0-9a-f]+:\t/ {
            line = $0
            sub(/^ */, "", line)
            count++
            at[count] = hex(substr(line, 1, index(line, ":") - 1))
            text = substr(line, index(line, "\t") + 1)
            sub(/[ \t]*\/\/.*$/, "", text)
            code[count] = text
            if (!match(text, /^(b\.[a-z]+|b|cbn?z|tbn?z)\t.*[0-9a-f]+ </)) {
                next
            }
            target = text
            sub(/ <.*$/, "", target)
            sub(/^.*[ \t,]/, "", target)
            target = hex(target)
            if (target >= at[count]) {
                next
            }
            for (i = count; i > 1 && at[i] > target; i--) {
            }
            if (at[i] == target) {
                loops++
                first[loops] = i
                last[loops] = count
            }
        }
        END { flush() }
    '
}

# without_skipped BODY: the body less the instructions that its forward branch inside it skips.
without_skipped() {
    awk "$awk_hex"'
        /^# loop / { print; next }
        {
            split(substr($0, index($0, "// ") + 3), where, " ")
            address = hex(where[1])
            if (skipped_to != "" && address >= skipped_to) {
                skipped_to = ""
            }
            if (skipped_to != "") {
                next
            }
            print
            if ($1 ~ /^(b\.[a-z]+|cbn?z|tbn?z)$/ && where[2] != "" && hex(where[2]) > address) {
                skipped_to = hex(where[2])
            }
        }
    ' <<<"$1"
}

# cycles BODY CPU: llvm-mca's cycles per iteration of the loop.
cycles() {
    grep -v '^#' <<<"$1" | sed '1i .Lloop:' |
        llvm-mca -mtriple=aarch64 -mcpu="$2" -iterations=1000 2>/dev/null |
        awk '/^Iterations:/ { n = $2 } /^Total Cycles:/ { printf "%.2f", $3 / n }'
}

declare -A loop_cycles
# report NAME BODY PAIRS: the loop, its counts and llvm-mca's cycles for each CPU.
report() {
    local name=$1 body=$2 pairs=$3 instructions cpu per_iteration
    instructions=$(grep -c $'^\t' <<<"$body")
    echo "== $name: $(head -1 <<<"$body" | cut -c3-), $instructions instructions for $pairs" \
        "pairs, $(awk -v i="$instructions" -v p="$pairs" 'BEGIN { printf "%.2f", i * 4 / p }')" \
        "per 4 pairs"
    sed -n '2,$p' <<<"$body"
    for cpu in "${cpus[@]}"; do
        per_iteration=$(cycles "$body" "$cpu")
        echo "   llvm-mca -mcpu=$cpu: $per_iteration cycles per iteration," \
            "$(awk -v c="$per_iteration" -v p="$pairs" 'BEGIN { printf "%.3f", c / p }') per pair"
        loop_cycles[$name,$cpu]=$per_iteration
    done
}

# The NEON kernel's loops of four terms, told apart by what they hold.
innermost_loops "$build/app/trigroups" 'trigroups::neon::(anonymous namespace)::countBlocksOf<4ul>' \
    >"$work/neon"
awk '/^# loop / { file = sprintf("'"$work"'/neon.%d", ++n) } { print > file }' "$work/neon"
fewest=
for file in "$work"/neon.*; do
    multiplies=$(grep -c $'^\tmul\tv[0-9]*\\.4s' "$file" || true)
    if grep -q $'^\tsmin\t' "$file"; then
        test_body=$(<"$file")
        test_pairs=$((multiplies * 8))
    elif [ -z "$fewest" ] || [ "$multiplies" -lt "$fewest" ]; then
        [ -z "$fewest" ] || { recount_body=$count_body; recount_pairs=$count_pairs; }
        fewest=$multiplies
        count_body=$(<"$file")
        count_pairs=$((multiplies * 8))  # two multiplies for 4 divisors, 4 terms
    else
        recount_body=$(<"$file")
        recount_pairs=$((multiplies * 8))
    fi
done
report "neon count" "$count_body" "$count_pairs"
report "neon group test" "$test_body" "$test_pairs"
report "neon group count" "$recount_body" "$recount_pairs"

scalar_program=$build/tests/run/trigroups_scalar_kernel
offset=$(hottest_offset "$scalar_program")
scalar_body=$(innermost_loops "$scalar_program" '' "$offset")
report "scalar, power divides" "$scalar_body" 1
report "scalar, power does not" "$(without_skipped "$scalar_body")" 1

# The worst input's pairs in each loop: counted directly, tested in groups, and at the edges.
read -r direct grouped edges < <(awk 'BEGIN {
    for (i = 2; i <= 65535; i++) {
        x = i * (i + 1) / 2
        root = int(sqrt(x))
        while (root * root > x) root--
        while ((root + 1) * (root + 1) <= x) root++
        block_end = int((root + 1) / 8) * 8
        if (block_end <= 8) { edges += root - 1; continue }
        below = block_end < 2048 ? block_end : 2048
        groups = block_end > 2048 ? int((block_end - 2048) / 32) * 32 : 0
        direct += below - 8 + (block_end - below - groups)
        grouped += groups
        edges += 6 + root - block_end + 1
    }
    printf "%d %d %d\n", direct, grouped, edges
}')
echo "worst input: $direct pairs counted directly, $grouped tested in groups of 32, $edges at" \
    "the edges; $recounted of the groups counted again"
for cpu in "${cpus[@]}"; do
    awk -v d="$direct" -v g="$grouped" -v e="$edges" -v f="$recounted" \
        -v cd="${loop_cycles[neon count,$cpu]}" -v pd="$count_pairs" \
        -v ct="${loop_cycles[neon group test,$cpu]}" -v pt="$test_pairs" \
        -v cr="${loop_cycles[neon group count,$cpu]}" -v pr="$recount_pairs" \
        -v long="${loop_cycles[scalar, power divides,$cpu]}" \
        -v short="${loop_cycles[scalar, power does not,$cpu]}" -v cpu="$cpu" 'BEGIN {
        scalar = (2 * long + short) / 3
        pairs = d + g + e
        neon = (d * cd / pd + g * (ct / pt + f * cr / pr) + e * scalar) / pairs
        printf "%s: scalar kernel %.2f cycles per pair, NEON kernel %.3f: NEON / scalar = %.3f" \
            " (a model)\n", cpu, scalar, neon, neon / scalar
    }'
done
