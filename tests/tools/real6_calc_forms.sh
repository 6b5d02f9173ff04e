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
    '--count=9223372036854775808|--count '\''9223372036854775808'\'' is too large, the most is 9223372036854775807' \
    '--stride=99999999999999999999|--stride '\''99999999999999999999'\'' is too large, the most is 9223372036854775807' \
    '--format|--format needs a value' \
    '-x|unknown option '\''-x'\''' \
    '--bytes=3|unknown option '\''--bytes'\''' \
    'a b|takes one FILE'; do
    run "dump ${wrong%%|*}" 2 "real6-calc: dump: ${wrong#*|} (try --help)" \
        "\"\$tool\" dump ${wrong%%|*} </dev/null"
done
# The top of each count's range is taken: an offset past any file's end, even one that the
# file system cannot seek to (16 TiB on ext4), is the end of the input, as any offset past it.
for counts in '--count=9223372036854775807|4' '--stride=9223372036854775807|1' \
    '--offset=9223372036854775807|0' '--offset=17592186044416|0'; do
    run "dump ${counts%%|*}" 0 "" "\"\$tool\" dump ${counts%%|*} \"\$work/values.bin\""
    "$tool" dump "$work/values.bin" | head -n "${counts#*|}" >"$work/expected"
    cmp -s "$work/out" "$work/expected" || fail "dump ${counts%%|*}: output '$(cat "$work/out")'"
done
run "dump fragment of 1 byte" 1 "real6-calc: <stdin>: offset 6: a trailing fragment of 1 byte, not a six-byte value" \
    'head -c 7 "$work/values.bin" | "$tool" dump'
# Options take their value after = or as the next word, and -- ends them.
run "dump --format hex --count 1" 0 "" '"$tool" dump --format hex --count 1 -- "$work/values.bin"'
expectOutput "dump --format hex --count 1" '0 810000000000 810000000000\n'
run "an empty file name" 2 "real6-calc: '': No such file or directory" '"$tool" dump ""'
run "an empty --into" 2 "real6-calc: '': No such file or directory" '"$tool" pack --into= </dev/null'

# pack: every syntax nearest reads, # with the bytes, and lines as dump writes them; blanks
# around the value, and a CR at the end of the line, as the protocol takes them.
printf '1\n.5\n-.5e3\n0x1.8p+1\n#00FF00000080\n  7 \r\n\t36 820000000040 3\r\n' >"$work/pack.txt"
run "pack" 0 "" '"$tool" pack "$work/pack.txt"'
expectOutput "pack" '\201\0\0\0\0\0\200\0\0\0\0\0\211\0\0\0\0\372\202\0\0\0\0\100\0\377\0\0\0\200\203\0\0\0\0\140\202\0\0\0\0\100'
# A CR elsewhere is part of the word, in pack as in the protocol.
for line in '\r7|\x0D7' '7\r\r|7\x0D' '7\r8|7\x0D8'; do
    run "pack '${line%%|*}'" 1 "real6-calc: <stdin>:1: expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: '${line#*|}'" \
        "printf '${line%%|*}\n' | \"\$tool\" pack"
    run "protocol '${line%%|*}'" 1 "real6-calc: <stdin>:1: not a signed 32-bit decimal: '${line#*|}'" \
        "printf 'fromInt32 ${line%%|*}\n' | \"\$tool\""
done
# The first line that does not convert ends pack: the values before it are written, none
# after it, so that no value lands in another's slot.
for bad in '|an empty line, where a value was expected' \
    'bad|expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: '\''bad'\''' \
    '1e39|'\''1e39'\'' lies beyond the largest value (error 205)' \
    '-1e39|'\''-1e39'\'' lies beyond the most negative value (error 205)' \
    '#81|expected # and 12 hexadecimal digits: '\''#81'\''' \
    '1 2|expected a value, or a line as dump writes it (offset, bytes, value): '\''1 2'\''' \
    '6 8100 1|expected the 12 hexadecimal digits of a line as dump writes it: '\''8100'\''' \
    'x 810000000000 1|expected the offset of a line as dump writes it: '\''x'\''' \
    '6 810000000000 1 x|expected a value, or a line as dump writes it (offset, bytes, value): '\''6 810000000000 1 x'\''' \
    '6 810000000000 1 junk x|expected a value, or a line as dump writes it (offset, bytes, value): '\''6 810000000000 1 junk x'\''' \
    '12 810000000000 1|offset 12, where value 2 goes to 6: a line missing or repeated before it?'; do
    printf '3\n%s\n5\n' "${bad%%|*}" >"$work/bad.txt"
    run "pack '${bad%%|*}'" 1 "real6-calc: <stdin>:2: ${bad#*|}" '"$tool" pack - <"$work/bad.txt"'
    expectOutput "pack '${bad%%|*}'" '\202\0\0\0\0\100'
done
# --format=hex reads 12 hexadecimal digits as the bytes, junk bits and all.
run "pack --format=hex" 0 "" \
    'printf "00FF00000080\n6 810000000000 810000000000\n" | "$tool" pack --format=hex'
expectOutput "pack --format=hex" '\0\377\0\0\0\200\201\0\0\0\0\0'
run "pack --format=hex of a decimal" 1 "real6-calc: <stdin>:1: expected 12 hexadecimal digits: '1'" \
    'echo 1 | "$tool" pack --format=hex'
run "pack --stride without --into" 2 "real6-calc: pack: --offset and --stride place the values in a file: give it with --into (try --help)" \
    '"$tool" pack --stride=12 </dev/null'
# The null device is a character device but no terminal: pack writes to it.
printf '35\n' >"$work/number.txt"
run "pack to the null device" 0 "" '"$tool" pack <"$work/number.txt" >/dev/null'
# dump then pack of dump's lines gives the file back byte for byte in every format, the junk
# bits of a zero too: a line's bytes are kept where they hold its value.
for format in shortest exact hexfloat hex; do
    run "dump --format=$format | pack --format=$format" 0 "" \
        "\"\$tool\" dump --format=$format \"\$work/values.bin\" | \"\$tool\" pack --format=$format"
    cmp -s "$work/out" "$work/values.bin" || fail "dump --format=$format | pack changed the bytes"
done

# The edit loop on records of 16 bytes, a name of 10 and a value at byte 10: the edited values
# change, every other byte stays, junk bits included.
printf 'NAME000001\201\0\0\0\0\0NAME000002\175\315\314\314\314\114NAME000003\0\377\0\0\0\200tail' \
    >"$work/records.bin"
cp "$work/records.bin" "$work/records.orig"
"$tool" dump --offset=10 --stride=16 "$work/records.bin" >"$work/v.txt"
sed 's/^10 810000000000 1$/10 810000000000 -2.5/; s/ 0.1$/ 0.85/' "$work/v.txt" >"$work/edited.txt"
run "edit loop" 0 "" \
    '"$tool" pack --into="$work/records.bin" --offset=10 --stride=16 "$work/edited.txt"'
printf 'NAME000001\202\0\0\0\0\240NAME000002\200\232\231\231\231\131NAME000003\0\377\0\0\0\200tail' \
    >"$work/expected.bin"
cmp -s "$work/records.bin" "$work/expected.bin" || fail "edit loop: $(od -c "$work/records.bin")"
# Values alone go to the slots in order; fewer lines than slots leave the others as they were.
cp "$work/records.orig" "$work/records.bin"
run "pack --into of values" 0 "" \
    'printf "3\n" | "$tool" pack --into "$work/records.bin" --offset 10 --stride 16'
printf 'NAME000001\202\0\0\0\0\100NAME000002\175\315\314\314\314\114NAME000003\0\377\0\0\0\200tail' \
    >"$work/expected.bin"
cmp -s "$work/records.bin" "$work/expected.bin" || fail "pack --into of values: $(od -c "$work/records.bin")"
# A deleted or repeated line, a bad line, or a slot past the end leave the file as it was,
# and no file beside it.
cp "$work/records.orig" "$work/records.bin"
ls "$work" >"$work/listing"
for wrong in '2d|edited.txt:2: offset 42, where value 2 goes to 26: a line missing or repeated before it?' \
    '2p|edited.txt:3: offset 26, where value 3 goes to 42: a line missing or repeated before it?' \
    '3s/ 0 junk/ zero/|edited.txt:3: expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: '\''zero'\''' \
    '$a 58 810000000000 1|edited.txt:4: value 4 goes past the end of '"$work"'/records.bin (52 bytes)'; do
    sed "${wrong%%|*}" "$work/v.txt" >"$work/edited.txt"
    run "pack --into, ${wrong%%|*}" 1 "real6-calc: $work/${wrong#*|}" \
        '"$tool" pack --into="$work/records.bin" --offset=10 --stride=16 "$work/edited.txt"'
    cmp -s "$work/records.bin" "$work/records.orig" || fail "pack --into, ${wrong%%|*}: the file changed"
    ls "$work" | cmp -s - "$work/listing" || fail "pack --into, ${wrong%%|*}: left $(ls "$work")"
done
# The last slot must hold all six bytes.
run "pack --into, a slot cut by the end" 1 "real6-calc: <stdin>:1: value 1 goes past the end of $work/records.bin (52 bytes)" \
    'echo 1 | "$tool" pack --into="$work/records.bin" --offset=47'
run "pack --into, the last slot" 0 "" 'echo 1 | "$tool" pack --into="$work/records.bin" --offset=46'
run "pack --into a missing file" 2 "real6-calc: $work/none.bin: No such file or directory" \
    'echo 1 | "$tool" pack --into="$work/none.bin"'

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
