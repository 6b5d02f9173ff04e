#!/usr/bin/env bash
# real6-calc run whole in the forms that are the same on every platform: lines of 65536 bytes
# are read and longer ones answered invalid, bad words reach the terminal escaped, answers
# reach an interactive reader before the next line is typed, and the command-line verbs, dump
# and pack write exactly the bytes expected, dump then pack giving back every value.
# Usage: real6_calc_forms.sh TOOL [EMULATOR...]: the tool, under the emulator that runs the
# build's programs when there is one.
set -u
# shellcheck source=tests/tools/calc_run_checks.sh
source "$(dirname "$0")/calc_run_checks.sh"
useTool "$@"

# Lines of 65536 bytes are read; longer ones are answered invalid, and the next line as usual.
pad() { head -c "$1" /dev/zero | tr '\0' ' '; }
run "line of 65536 bytes" 0 "" \
    '{ printf "fromInt32 3"; pad 65525; printf "\nfromInt32 4\n"; } | "$tool"'
expectOutput "line of 65536 bytes" '820000000040\n830000000000\n'
run "line of 65537 bytes" 1 "real6-calc: <stdin>:1: line longer than 65536 bytes" \
    '{ printf "fromInt32 3"; pad 65526; printf "\nfromInt32 4\n"; } | "$tool"'
expectOutput "line of 65537 bytes" 'invalid\n830000000000\n'

# A word in a message is quoted short and escaped: no byte of it reaches the terminal raw.
run "escape sequence" 1 "real6-calc: <stdin>:1: not 12 hexadecimal digits: '\\x1B]0;T\\x07'" \
    'printf "decode \033]0;T\007\n" | "$tool"'

# A file is named as it was written: a Windows path with its backslashes, a name in UTF-8 as
# it is; and a name in UTF-8 opens and reads as on every platform. Under wine the UTF-8 of an
# argument reaches the program through the UTF-16 command line, converted by the locale's
# character set. Words of the input stay escaped byte for byte.
export LC_ALL=C.UTF-8
cp "$work/values.bin" "$work/中 é😀.bin"
run "dump of a UTF-8 name" 0 "" '"$tool" dump --count=1 "$work/中 é😀.bin"'
expectOutput "dump of a UTF-8 name" '0 810000000000 1\n'
run "a missing UTF-8 name" 2 "real6-calc: $work/缺.bin: No such file or directory" \
    '"$tool" dump "$work/缺.bin"'
run "a Windows path" 2 'real6-calc: C:\Users\someone\values.bin: No such file or directory' \
    "\"\$tool\" dump 'C:\\Users\\someone\\values.bin'"
printf '1\nbad\n' >"$work/表.txt"
run "pack of a UTF-8 name" 1 "real6-calc: $work/表.txt:2: expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: 'bad'" \
    '"$tool" pack "$work/表.txt"'
run "a UTF-8 operand" 1 "real6-calc: not a signed 32-bit decimal: '\\xC3\\xA4'" '"$tool" fromInt32 ä'
expectOutput "a UTF-8 operand" 'invalid\n'

# Answers reach an interactive reader before the next line is typed.
coproc CALC { "$tool"; }
# Bash unsets CALC_PID once the tool has ended, which may be before the wait.
calcPid=$CALC_PID
echo 'fromInt32 3' >&"${CALC[1]}"
read -r -t 10 answer <&"${CALC[0]}" || answer="nothing within 10 s"
[ "$answer" = 820000000040 ] || fail "interactive answer: $answer"
eval "exec ${CALC[1]}>&-"
wait "$calcPid"

# Verbs on the command line answer as the protocol line would, with its status.
run "verb" 0 "" '"$tool" add 810000000000 810000000000'
expectOutput "verb" '820000000000\n'
run "verb, bad operand" 1 "real6-calc: not 12 hexadecimal digits: '8100'" \
    '"$tool" add 8100 810000000000'
expectOutput "verb, bad operand" 'invalid\n'
run "unknown verb" 1 "real6-calc: unknown operation 'frobnicate'" '"$tool" frobnicate'

# dump in each format, its options, and its complaints.
run "dump" 0 "" '"$tool" dump "$work/values.bin"'
expectOutput "dump" '0 810000000000 1\n6 7DCDCCCCCC4C 0.1\n12 00FF00000080 0 junk\n18 8200000000C0 -3\n'
run "dump exact" 0 "" '"$tool" dump --format=exact - <"$work/values.bin"'
expectOutput "dump exact" '0 810000000000 1\n6 7DCDCCCCCC4C 0.1000000000000227373675443232059478759765625\n12 00FF00000080 0 junk\n18 8200000000C0 -3\n'
run "dump hexfloat" 0 "" '"$tool" dump --format=hexfloat "$work/values.bin"'
expectOutput "dump hexfloat" '0 810000000000 0x1p+0\n6 7DCDCCCCCC4C 0x1.999999999ap-4\n12 00FF00000080 0x0p+0 junk\n18 8200000000C0 -0x1.8p+1\n'
run "dump hex" 0 "" '"$tool" dump --format=hex "$work/values.bin"'
expectOutput "dump hex" '0 810000000000 810000000000\n6 7DCDCCCCCC4C 7DCDCCCCCC4C\n12 00FF00000080 00FF00000080 junk\n18 8200000000C0 8200000000C0\n'
# Bytes that a text mode would change (13 10 inside a value, 26), from a file and a pipe.
printf '\201\0\0\0\r\n\032\0\0\0\0\0' >"$work/line-end-bytes.bin"
run "dump of line-end bytes" 0 "" '"$tool" dump --format=hex "$work/line-end-bytes.bin"'
expectOutput "dump of line-end bytes" '0 810000000D0A 810000000D0A\n6 1A0000000000 1A0000000000\n'
run "dump of line-end bytes from a pipe" 0 "" \
    'cat "$work/line-end-bytes.bin" | "$tool" dump --format=hex'
expectOutput "dump of line-end bytes from a pipe" \
    '0 810000000D0A 810000000D0A\n6 1A0000000000 1A0000000000\n'
# Zeros with one other bit set, the lowest fraction bit and the sign, are junk; six zero bytes
# are not.
printf '\0\1\0\0\0\0\0\0\0\0\0\200\0\0\0\0\0\0' >"$work/zeros.bin"
run "dump of zeros" 0 "" '"$tool" dump "$work/zeros.bin"'
expectOutput "dump of zeros" '0 000100000000 0 junk\n6 000000000080 0 junk\n12 000000000000 0\n'
# Records of 12 bytes with the value at byte 6, from a pipe and from a file.
run "dump records" 0 "" 'cat "$work/values.bin" | "$tool" dump --offset=6 --stride=12'
expectOutput "dump records" '6 7DCDCCCCCC4C 0.1\n18 8200000000C0 -3\n'
run "dump records of a file" 0 "" '"$tool" dump --stride=12 --count=1 -- "$work/values.bin"'
expectOutput "dump records of a file" '0 810000000000 1\n'
run "dump past the end" 0 "" '"$tool" dump --offset=1000000 "$work/values.bin"'
expectOutput "dump past the end" ""
run "dump fragment" 1 "real6-calc: <stdin>: offset 18: a trailing fragment of 5 bytes, not a six-byte value" \
    'head -c 23 "$work/values.bin" | "$tool" dump'
expectOutput "dump fragment" '0 810000000000 1\n6 7DCDCCCCCC4C 0.1\n12 00FF00000080 0 junk\n'
for wrong in '--format=decimal|unknown format '\''decimal'\'', not one of shortest, exact, hexfloat, hex' \
    '--stride=5|--stride takes a byte count of at least 6, not '\''5'\''' \
    '--offset=-1|--offset takes a byte count, not '\''-1'\''' \
    '--count=9223372036854775808|--count takes a number of values, not '\''9223372036854775808'\''' \
    '-x|unknown option '\''-x'\''' \
    'a b|takes one FILE'; do
    run "dump ${wrong%%|*}" 2 "real6-calc: dump: ${wrong#*|} (try --help)" \
        "\"\$tool\" dump ${wrong%%|*} </dev/null"
done

# pack: every syntax nearest reads, and # with the bytes; each bad line named, nothing
# written for it.
printf '1\n.5\n-.5e3\n0x1.8p+1\n#00FF00000080\n\nbad\n1e39\n  7 \r\n' >"$work/pack.txt"
run "pack" 1 "real6-calc: $work/pack.txt:6: an empty line, where a value was expected
real6-calc: $work/pack.txt:7: expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: 'bad'
real6-calc: $work/pack.txt:8: '1e39' lies beyond the largest value (error 205)" \
    '"$tool" pack "$work/pack.txt"'
expectOutput "pack" '\201\0\0\0\0\0\200\0\0\0\0\0\211\0\0\0\0\372\202\0\0\0\0\100\0\377\0\0\0\200\203\0\0\0\0\140'
# The null device is a character device but no terminal: pack writes to it.
printf '35\n' >"$work/number.txt"
run "pack to the null device" 0 "" '"$tool" pack <"$work/number.txt" >/dev/null'
run "pack from <stdin>" 1 "real6-calc: <stdin>:2: expected # and 12 hexadecimal digits: '#81'" \
    'printf "3\n#81\n" | "$tool" pack'
expectOutput "pack from <stdin>" '\202\0\0\0\0\100'
# dump then pack gives back every value whose exponent byte is not 0, in the three formats
# that show the value: random values and the ends of the range.
head -c 600000 /dev/urandom >"$work/random.bin"
{
    "$tool" dump --format=hex "$work/random.bin" | awk '$2 !~ /^00/ { print "#" $2 }'
    printf '#%s\n' 010000000000 010000000080 FFFFFFFFFF7F FFFFFFFFFFFF 01FFFFFFFF7F FF0000000000
} | "$tool" pack >"$work/nonzero.bin"
for format in shortest exact hexfloat; do
    "$tool" dump --format=$format "$work/nonzero.bin" | cut -d' ' -f3 | "$tool" pack >"$work/back.bin"
    cmp -s "$work/nonzero.bin" "$work/back.bin" || fail "dump --format=$format then pack changed values"
done

finish
