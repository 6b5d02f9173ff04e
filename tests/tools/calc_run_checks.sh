# Sourced by the scripts that run real6-calc whole (real6_calc_runs.sh, real6_calc_forms.sh):
# a scratch folder, the checks, and the values that both read. They set $tool, the command that
# runs the tool, with useTool before any check.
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

# expectOutput NAME EXPECTED: the last run's standard output, byte for byte; EXPECTED is a
# printf format, so that it can hold \0.
expectOutput() {
    # shellcheck disable=SC2059
    printf "$2" >"$work/expected"
    cmp -s "$work/out" "$work/expected" ||
        fail "$1: output '$(cat -v "$work/out")', expected '$(cat -v "$work/expected")'"
}

# useTool PROGRAM [EMULATOR...]: $tool runs PROGRAM, under the emulator that runs the build's
# programs when one is given (through a script in the scratch folder).
useTool() {
    local program=$1
    shift
    tool=$program
    if [ $# -gt 0 ]; then
        tool=$work/tool
        {
            printf '#!/usr/bin/env bash\nexec'
            printf ' %q' "$@" "$program"
            printf ' "$@"\n'
        } >"$tool"
        chmod +x "$tool"
    fi
}

# Values 1, 0.1, a zero with other bits set and -3.
printf '\201\0\0\0\0\0\175\315\314\314\314\114\0\377\0\0\0\200\202\0\0\0\0\300' >"$work/values.bin"

# Ends the script with status 1 when any check failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failures"
        exit 1
    fi
    echo "all runs as expected"
}
