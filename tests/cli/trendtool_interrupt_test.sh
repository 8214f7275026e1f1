#!/usr/bin/env bash
# trendtool ended by SIGINT, SIGTERM or SIGHUP while it writes -o: the temporary file beside
# the target is removed and the target stays as it was. A failed write names the path once,
# escaped, and says once that standard output is full.
set -u
tool=$1
generator=$2
fixtures=$3
source "$(dirname "$0")/check_lib.sh"

mkdir -p "$work/big" "$work/out"
"$generator" --bench-file "$work/big/Big_Trend.csv" --rows 1000000 --columns 8 >/dev/null

leftovers() {  # folder: the temporary files left in it
    find "$1" -name '*.part' | wc -l
}

# Waits until the temporary file of an output in folder appears (the write has begun); 0 when
# it did within 20 s.
wait_for_part() {
    local i
    for i in $(seq 2000); do
        compgen -G "$1/.*.part" >/dev/null && return 0
        sleep 0.01
    done
    return 1
}

# A shell without job control starts background commands with SIGINT ignored; with it, they
# get SIGINT as a command started from a terminal does.
set -m
for signal in INT TERM HUP; do
    target="$work/out/export.csv"
    echo "the output of an earlier run" >"$target"
    "$tool" export -o "$target" "$work/big" Big_Trend.csv 2>"$work/err" &
    pid=$!
    wait_for_part "$work/out"
    check "SIG$signal: the write began" 0 $?
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    check "SIG$signal ends the export by the signal" "$((128 + $(kill -l "$signal")))" "$status"
    check "SIG$signal leaves no temporary file" 0 "$(leftovers "$work/out")"
    check "SIG$signal leaves the target as it was" "the output of an earlier run" "$(cat "$target")"
done
set +m

# plot, ended while it draws or writes: nothing is left either way.
if "$tool" plot --help >/dev/null 2>&1; then
    "$tool" plot --width=4000 --height=4000 -o "$work/out/picture.png" "$work/big" Big_Trend.csv &
    pid=$!
    wait_for_part "$work/out" || sleep 1
    kill -s TERM "$pid"
    wait "$pid"
    check "plot ended by SIGTERM leaves no temporary file" 0 "$(leftovers "$work/out")"
fi

# A nohup'd run keeps ignoring SIGHUP.
nohup_target="$work/out/kept.csv"
(trap '' HUP; exec "$tool" export -o "$nohup_target" "$fixtures" three_columns.csv) &
wait $!
check "an ignored SIGHUP stays ignored" 0 $?

# Full standard output: one message, and it is about standard output.
"$tool" export "$fixtures" three_columns.csv >/dev/full 2>"$work/full-err"
check "export to a full standard output exits 1" 1 $?
check "one message" 1 "$(wc -l <"$work/full-err")"
check "it says standard output is full" 0 \
    "$(grep -qx 'trendtool: cannot write to standard output: No space left on device' \
        "$work/full-err"; echo $?)"

# A full disk: a small file system in a mount namespace of its own.
if unshare -m true 2>/dev/null; then
    bad=$'pic\e[2J'
    cat >"$work/full-disk.sh" <<INNER
set -u
mount -t tmpfs -o size=4k none "$work/out" || exit 99
"$tool" export -o "$work/out/$bad.csv" "$work/big" Big_Trend.csv 2>"$work/export-err"
echo \$? >"$work/export-status"
if "$tool" plot --help >/dev/null 2>&1; then
    "$tool" plot -o "$work/out/$bad.png" "$work/big" Big_Trend.csv 2>"$work/plot-err"
    echo \$? >"$work/plot-status"
fi
find "$work/out" -name '*.part' | wc -l >"$work/full-leftovers"
INNER
    unshare -m bash "$work/full-disk.sh"
    if [ $? -eq 99 ]; then
        echo "skipped: no small file system could be mounted"
    else
        for command in export plot; do
            [ -e "$work/$command-status" ] || continue
            check "$command on a full disk exits 1" 1 "$(cat "$work/$command-status")"
            check "$command on a full disk names the path once" 1 \
                "$(grep -o 'pic\\x1b\[2J' "$work/$command-err" | wc -l)"
            check "$command on a full disk says why" 0 \
                "$(grep -q 'No space left on device' "$work/$command-err"; echo $?)"
            check "$command writes no control character" 1 \
                "$(grep -q $'\e' "$work/$command-err"; echo $?)"
        done
        check "a full disk leaves no temporary file" 0 "$(cat "$work/full-leftovers")"
    fi
else
    echo "skipped: unshare -m is not available"
fi

finish
