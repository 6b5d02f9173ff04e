#!/usr/bin/env bash
# real6-calc run whole, as people run it: every failed read or write ends it with a message and
# status 2 (a full device, a closed or limited output, a directory or a closed input, a pipe
# without reader), long lines cost no memory, bad words reach the terminal escaped, and the
# command-line verbs, dump and pack write exactly the bytes expected, dump then pack giving
# back every value. Usage: real6_calc_runs.sh TOOL ADDRESS-LIMIT-KIB (or "unlimited" where
# the sanitizers reserve address space of their own).
set -u
tool=$1
addressLimit=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run NAME EXPECTED-STATUS EXPECTED-STDERR CMD...: runs CMD (a shell snippet in which $tool is
# the tool and stdout, if not redirected, goes to $work/out), then checks the status and
# standard error exactly.
run() {
    local name=$1 status=$2 expectedErr=$3
    shift 3
    local actual=0
    (eval "$*") >"$work/out" 2>"$work/err" || actual=$?
    [ "$actual" -eq "$status" ] || fail "$name: status $actual, expected $status"
    [ "$(cat "$work/err")" = "$expectedErr" ] ||
        fail "$name: standard error '$(cat -v "$work/err")', expected '$expectedErr'"
}

# runLimited NAME CMD: CMD under a file size limit of 0 (its standard error goes through a
# pipe, which the limit does not touch): a failed write, status 2.
runLimited() {
    local err status=0
    err=$( (ulimit -f 0; eval "$2" >"$work/limited") 2>&1) || status=$?
    [ "$status" -eq 2 ] && [ "$err" = "real6-calc: write error: File too large" ] ||
        fail "$1 under ulimit -f 0: status $status, '$err'"
}

# expectOutput NAME EXPECTED: the last run's standard output, byte for byte; EXPECTED is a
# printf format, so that it can hold \0.
expectOutput() {
    # shellcheck disable=SC2059
    printf "$2" >"$work/expected"
    cmp -s "$work/out" "$work/expected" ||
        fail "$1: output '$(cat -v "$work/out")', expected '$(cat -v "$work/expected")'"
}

# Values 1, 0.1, a zero with other bits set and -3.
printf '\201\0\0\0\0\0\175\315\314\314\314\114\0\377\0\0\0\200\202\0\0\0\0\300' >"$work/values.bin"
printf 'fromInt32 35\n' >"$work/line.txt"
printf '35\n' >"$work/number.txt"

# Each way of running with its input: the protocol on a line, the options, a verb, dump and
# pack, each reading standard input where it reads at all.
forms=(
    'protocol|"$tool" <"$work/line.txt"'
    'help|"$tool" --help'
    'version|"$tool" --version'
    'verb|"$tool" decode 810000000000'
    'dump|"$tool" dump <"$work/values.bin"'
    'pack|"$tool" pack <"$work/number.txt"'
)
for form in "${forms[@]}"; do
    name=${form%%|*}
    command=${form#*|}
    run "$name >/dev/full" 2 "real6-calc: write error: No space left on device" \
        "$command >/dev/full"
    run "$name >&-" 2 "real6-calc: write error: Bad file descriptor" "$command >&-"
    runLimited "$name" "$command"
done
for form in 'protocol|' 'dump|dump -' 'pack|pack'; do
    arguments=${form#*|}
    run "${form%%|*} <directory" 2 "real6-calc: read error: Is a directory" \
        "\"\$tool\" $arguments </"
    run "${form%%|*} <&-" 2 "real6-calc: read error: Bad file descriptor" \
        "\"\$tool\" $arguments <&-"
done
# A failed write ends the run: endless input stops at the first refused hand-over (the
# timeout only bounds a run that would otherwise never end).
run "endless protocol >/dev/full" 2 "real6-calc: write error: No space left on device" \
    'yes "fromInt32 1" | timeout 120 "$tool" >/dev/full'
run "endless pack >/dev/full" 2 "real6-calc: write error: No space left on device" \
    'yes 1 | timeout 120 "$tool" pack >/dev/full'
run "endless dump >/dev/full" 2 "real6-calc: write error: No space left on device" \
    'timeout 120 "$tool" dump /dev/zero >/dev/full'
run "dump of a directory" 2 "real6-calc: /: read error: Is a directory" '"$tool" dump /'
run "dump of a missing file" 2 "real6-calc: $work/none: No such file or directory" \
    '"$tool" dump "$work/none"'

# A reader that has gone ends the tool quietly by SIGPIPE, as it ends cat; where SIGPIPE is
# ignored, the refused write is a write error.
head -c 600000 /dev/zero | tr '\0' '\201' >"$work/many.bin"
status=$(env --default-signal=PIPE "$tool" dump "$work/many.bin" 2>"$work/err" |
    head -c 1 >/dev/null
    echo "${PIPESTATUS[0]}")
[ "$status" -eq 141 ] && [ ! -s "$work/err" ] || fail "closed pipe: status $status, '$(cat "$work/err")'"
status=$(trap '' PIPE
    "$tool" dump "$work/many.bin" 2>"$work/err" | head -c 1 >/dev/null
    echo "${PIPESTATUS[0]}")
[ "$status" -eq 2 ] && [ "$(cat "$work/err")" = "real6-calc: write error: Broken pipe" ] ||
    fail "closed pipe with SIGPIPE ignored: status $status, '$(cat "$work/err")'"

# Lines of 65536 bytes are read; longer ones are answered invalid without being stored (a
# quarter of a gigabyte under a 64 MiB address-space limit), and the next line as usual.
pad() { head -c "$1" /dev/zero | tr '\0' ' '; }
run "line of 65536 bytes" 0 "" \
    '{ printf "fromInt32 3"; pad 65525; printf "\nfromInt32 4\n"; } | "$tool"'
expectOutput "line of 65536 bytes" '820000000040\n830000000000\n'
run "line of 65537 bytes" 1 "real6-calc: <stdin>:1: line longer than 65536 bytes" \
    '{ printf "fromInt32 3"; pad 65526; printf "\nfromInt32 4\n"; } | "$tool"'
expectOutput "line of 65537 bytes" 'invalid\n830000000000\n'
run "line of 256 MiB" 1 "real6-calc: <stdin>:2: line longer than 65536 bytes" \
    '{ printf "\n"; head -c 268435456 /dev/zero; printf "\nfromInt32 4"; } |
        (ulimit -v "$addressLimit"; "$tool")'
expectOutput "line of 256 MiB" '\ninvalid\n830000000000\n'
run "pack line of 256 MiB" 1 "real6-calc: <stdin>:1: line longer than 65536 bytes" \
    '{ head -c 268435456 /dev/zero; printf "\n1\n"; } | (ulimit -v "$addressLimit"; "$tool" pack)'
expectOutput "pack line of 256 MiB" '\201\0\0\0\0\0'

# A word in a message is quoted short and escaped: no byte of it reaches the terminal raw.
run "escape sequence" 1 "real6-calc: <stdin>:1: not 12 hexadecimal digits: '\\x1B]0;T\\x07'" \
    'printf "decode \033]0;T\007\n" | "$tool"'

# Answers reach an interactive reader before the next line is typed.
coproc CALC { "$tool"; }
echo 'fromInt32 3' >&"${CALC[1]}"
read -r -t 10 answer <&"${CALC[0]}" || answer="nothing within 10 s"
[ "$answer" = 820000000040 ] || fail "interactive answer: $answer"
eval "exec ${CALC[1]}>&-"
wait "$CALC_PID"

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
# written for it; never to a terminal.
printf '1\n.5\n-.5e3\n0x1.8p+1\n#00FF00000080\n\nbad\n1e39\n  7 \r\n' >"$work/pack.txt"
run "pack" 1 "real6-calc: $work/pack.txt:6: an empty line, where a value was expected
real6-calc: $work/pack.txt:7: expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, of at most 1000 digits: 'bad'
real6-calc: $work/pack.txt:8: '1e39' lies beyond the largest value (error 205)" \
    '"$tool" pack "$work/pack.txt"'
expectOutput "pack" '\201\0\0\0\0\0\200\0\0\0\0\0\211\0\0\0\0\372\202\0\0\0\0\100\0\377\0\0\0\200\203\0\0\0\0\140'
run "pack from <stdin>" 1 "real6-calc: <stdin>:2: expected # and 12 hexadecimal digits: '#81'" \
    'printf "3\n#81\n" | "$tool" pack'
expectOutput "pack from <stdin>" '\202\0\0\0\0\100'
if script -qec true /dev/null >/dev/null 2>&1; then
    script -qec "'$tool' pack </dev/null" /dev/null >"$work/out" 2>&1
    status=$?
    [ "$status" -eq 2 ] &&
        grep -q "real6-calc: pack: standard output is a terminal" "$work/out" ||
        fail "pack to a terminal: status $status, '$(cat -v "$work/out")'"
else
    echo "skipped: pack to a terminal (no script(1))"
fi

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

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all runs as expected"
