#!/usr/bin/env bash
# real6-calc run whole where the operating system itself is tested: every failed read or write
# ends it with a message and status 2 (a full device, a closed or limited output, a directory
# or a closed input, a pipe without reader, a file that is missing), a line of a quarter of a
# gigabyte costs no memory, pack --into replaces its file safely, and pack refuses a terminal.
# real6_calc_forms.sh runs the forms that are the same on every platform. Usage:
# real6_calc_runs.sh TOOL ADDRESS-LIMIT-KIB [EMULATOR...]: the limit is "unlimited" where the
# sanitizers or an emulator reserve address space of their own; the tool runs under the emulator
# that runs the build's programs, if any.
set -u
program=$1
addressLimit=$2
shift 2
# shellcheck source=tests/tools/calc_run_checks.sh
source "$(dirname "$0")/calc_run_checks.sh"
useTool "$program" "$@"

# runLimited NAME CMD: CMD under a file size limit of 0 (its standard error goes through a
# pipe, which the limit does not touch): a failed write, status 2.
runLimited() {
    local err status=0
    err=$( (ulimit -f 0; eval "$2" >"$work/limited") 2>&1) || status=$?
    [ "$status" -eq 2 ] && [ "$err" = "real6-calc: write error: File too large" ] ||
        fail "$1 under ulimit -f 0: status $status, '$err'"
}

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

# Lines longer than 65536 bytes are answered invalid without being stored: a quarter of a
# gigabyte under a 64 MiB address-space limit, and the next line as usual.
pad() { head -c "$1" /dev/zero | tr '\0' ' '; }
run "line of 256 MiB" 1 "real6-calc: <stdin>:2: line longer than 65536 bytes" \
    '{ printf "\n"; head -c 268435456 /dev/zero; printf "\nfromInt32 4"; } |
        (ulimit -v "$addressLimit"; "$tool")'
expectOutput "line of 256 MiB" '\ninvalid\n830000000000\n'
run "pack line of 256 MiB" 1 "real6-calc: <stdin>:2: line longer than 65536 bytes" \
    '{ printf "1\n"; head -c 268435456 /dev/zero; printf "\n2\n"; } |
        (ulimit -v "$addressLimit"; "$tool" pack)'
expectOutput "pack line of 256 MiB" '\201\0\0\0\0\0'

# pack --into replaces FILE as sed -i does, by a file written beside it and renamed over it:
# FILE keeps its mode; on any failure FILE is as it was and nothing is left beside it. A
# symbolic link, or anything but a regular file, is refused rather than replaced.
head -c 200000 /dev/zero | tr '\0' '\201' >"$work/big.bin"
chmod 640 "$work/big.bin"
cp "$work/big.bin" "$work/big.orig"
run "pack --into keeps the mode" 0 "" 'echo 2 | "$tool" pack --into="$work/big.bin" --offset=6'
[ "$(stat -c %a "$work/big.bin")" = 640 ] || fail "pack --into: mode $(stat -c %a "$work/big.bin")"
cmp -s <(head -c 6 "$work/big.orig"; printf '\202\0\0\0\0\0'; tail -c +13 "$work/big.orig") \
    "$work/big.bin" || fail "pack --into of a large file: $(head -c 24 "$work/big.bin" | od -An -tx1)"
cp "$work/big.orig" "$work/big.bin"
ls "$work" >"$work/listing"
untouched() {
    cmp -s "$work/big.bin" "$work/big.orig" || fail "$1: the file changed"
    ls "$work" | cmp -s - "$work/listing" || fail "$1: left $(ls "$work" | tr '\n' ' ')"
}
err=$( (ulimit -f 100; echo 2 | "$tool" pack --into="$work/big.bin") 2>&1)
status=$?
[ "$status" -eq 2 ] && [ "$err" = "real6-calc: $work/big.bin: write error: File too large" ] ||
    fail "pack --into under ulimit -f 100: status $status, '$err'"
untouched "pack --into under ulimit -f 100"
run "pack --into <directory" 2 "real6-calc: read error: Is a directory" \
    '"$tool" pack --into="$work/big.bin" </'
untouched "pack --into <directory"
run "pack --into <&-" 2 "real6-calc: read error: Bad file descriptor" \
    '"$tool" pack --into="$work/big.bin" <&-'
untouched "pack --into <&-"
ln -s big.bin "$work/link.bin"
ls "$work" >"$work/listing"
run "pack --into a symbolic link" 2 "real6-calc: $work/link.bin: a symbolic link; --into replaces the file it names, so give the file" \
    'echo 2 | "$tool" pack --into="$work/link.bin"'
[ -L "$work/link.bin" ] || fail "pack --into a symbolic link: the link was replaced"
untouched "pack --into a symbolic link"
for special in /dev/null "$work"; do
    run "pack --into $special" 2 "real6-calc: $special: not a regular file; --into replaces a file whole" \
        'echo 2 | "$tool" pack --into="$special"'
done
if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/locked"
    cp "$work/big.orig" "$work/locked/big.bin"
    chmod a-w "$work/locked"
    run "pack --into in a folder without write access" 2 "real6-calc: $work/locked/big.bin: cannot write its replacement beside it: Permission denied" \
        'echo 2 | "$tool" pack --into="$work/locked/big.bin"'
    chmod u+w "$work/locked"
else
    echo "skipped: pack --into in a folder without write access (run as root)"
fi

# pack never writes its bytes to a terminal.
if script -qec true /dev/null >/dev/null 2>&1; then
    script -qec "'$tool' pack </dev/null" /dev/null >"$work/out" 2>&1
    status=$?
    [ "$status" -eq 2 ] &&
        grep -q "real6-calc: pack: standard output is a terminal" "$work/out" ||
        fail "pack to a terminal: status $status, '$(cat -v "$work/out")'"
else
    echo "skipped: pack to a terminal (no script(1))"
fi

finish
