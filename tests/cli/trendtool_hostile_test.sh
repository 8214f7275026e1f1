#!/usr/bin/env bash
# trendtool against hostile paths and outputs: empty folders, pipes, devices, planted links,
# an output that names an input, full and closed standard output, control characters.
set -u
tool=$1
fixtures=$2
source "$(dirname "$0")/check_lib.sh"
contains() {  # file text: 0 when file holds text
    grep -qF -- "$2" "$1"
    echo $?
}

# Empty folder arguments are usage errors, never an abort or the root folder.
"$tool" info --consecutive "" x >/dev/null 2>"$work/err"
check "an empty folder of a consecutive run is a usage error" 64 $?
"$tool" info "" three_columns.csv >/dev/null 2>"$work/err"
check "an empty folder is a usage error" 64 $?
check "no exception escapes" 1 "$(contains "$work/err" terminate)"
"$tool" export -o "" "$fixtures" three_columns.csv >/dev/null 2>&1
check "an empty output path is a usage error" 64 $?

# Files that are no trend files: the reason is given, and nothing waits on a pipe.
mkfifo "$work/FifoTrend.csv"
ln -s /dev/zero "$work/ZeroTrend.csv"
for name in FifoTrend.csv ZeroTrend.csv; do
    timeout 20 "$tool" info "$work" "$name" >/dev/null 2>"$work/err"
    check "$name cannot be opened" 1 $?
    check "$name is said to be no regular file" 0 \
        "$(contains "$work/err" "cannot open $work/$name: not a regular file")"
done
"$tool" info "$work" missing.csv >/dev/null 2>"$work/err"
check "a missing file says why" 0 "$(contains "$work/err" "missing.csv: No such file or directory")"

# A consecutive run that meets a pipe ends there and says so.
mkdir -p "$work/device/A"
cp "$fixtures/three_columns.csv" "$work/device/A/Trend_1.csv"
mkfifo "$work/device/A/Trend_2.csv"
cp "$fixtures/three_columns.csv" "$work/device/A/Trend_3.csv"
timeout 20 "$tool" info --consecutive "$work/device/A" Trend_1.csv >"$work/info" 2>"$work/err"
check "a run ended by a pipe exits 0" 0 $?
check "the run's end is named with its reason" 0 \
    "$(contains "$work/err" "the run ended at $work/device/A/Trend_2.csv: cannot open it: not a regular file")"
check "the rows before it are kept" 0 "$(grep -q '^rows *3$' "$work/info"; echo $?)"

# Control characters of a file name or a line reach stderr escaped.
bad=$'Bad\e[2J\aTrend.csv'
{ head -n 4 "$fixtures/three_columns.csv"; printf '2021/03/15 08:15:00,1,"\e]0;owned\a",3\r\n'; } >"$work/$bad"
"$tool" info "$work" "$bad" >/dev/null 2>"$work/err"
check "a bad row exits 1" 1 $?
check "the name and the field are shown escaped" 0 \
    "$(contains "$work/err" 'Bad\x1b[2J\x07Trend.csv line 5: '"'"'\x1b]0;owned\x07'"'"' is not a number')"
check "no escape character reaches the terminal" 1 "$(grep -q $'\e' "$work/err"; echo $?)"

# -o never replaces an input, never writes through a planted link, and keeps a link a link.
mkdir -p "$work/in"
cp "$fixtures/three_columns.csv" "$work/in/Trend.csv"
ln -s "$work/in/Trend.csv" "$work/link.csv"
for output in "$work/in/Trend.csv" "$work/link.csv" "$work/in/../in/Trend.csv"; do
    "$tool" export -o "$output" "$work/in" Trend.csv 2>"$work/err"
    check "-o $output naming the input exits 1" 1 $?
    check "-o $output leaves the input as it was" 0 \
        "$(cmp -s "$fixtures/three_columns.csv" "$work/in/Trend.csv"; echo $?)"
done
check "the refusal says why" 0 "$(contains "$work/err" "is the input file")"
echo precious >"$work/victim"
ln -s "$work/victim" "$work/out.csv.part"
"$tool" export -o "$work/out.csv" "$fixtures" three_columns.csv
check "export beside a planted link exits 0" 0 $?
check "the planted link's target is untouched" precious "$(cat "$work/victim")"
"$tool" export "$fixtures" three_columns.csv >"$work/expected.csv"
check "the output is written" 0 "$(cmp -s "$work/expected.csv" "$work/out.csv"; echo $?)"

# A closed pipe ends the output quietly.
{ head -n 4 "$fixtures/three_columns.csv"
  for h in $(seq 10 23); do for m in $(seq 10 59); do for s in 00 10 20 30 40 50; do
      echo "2021/03/15 $h:$m:$s,1.5,2.5,3.5"; done; done; done; } >"$work/BigTrend.csv"
"$tool" export --format=tsv "$work" BigTrend.csv 2>"$work/err" | head -c 10 >/dev/null
check "a closed pipe says nothing" 1 "$(test -s "$work/err"; echo $?)"

# Devices get their own /dev in a private mount namespace, so that a faulty writer can only
# replace nodes of this test.
if unshare -m true 2>/dev/null; then
    cat >"$work/private-dev.sh" <<INNER
set -u
mount -t tmpfs none /dev || exit 99
mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 || exit 99
ln -s /proc/self/fd/1 /dev/stdout
out=$work/results
say() { echo "\$1|\$2|\$3" >>"\$out"; }
"$tool" export -o /dev/null "$fixtures" three_columns.csv
say "-o /dev/null exits 0" 0 \$?
test -c /dev/null
say "-o /dev/null leaves the device node" 0 \$?
"$tool" export -o /dev/full "$fixtures" three_columns.csv 2>$work/full-err
say "-o /dev/full exits 1" 1 \$?
grep -q "No space left on device" $work/full-err
say "-o /dev/full says the device is full" 0 \$?
test -c /dev/full
say "-o /dev/full leaves the device node" 0 \$?
"$tool" export -o /dev/stdout "$fixtures" three_columns.csv >$work/stdout.csv
say "-o /dev/stdout exits 0" 0 \$?
cmp -s $work/stdout.csv $work/expected.csv
say "-o /dev/stdout writes the output there" 0 \$?
"$tool" info "$fixtures" three_columns.csv >/dev/full 2>/dev/null
say "info to a full stdout exits 1" 1 \$?
"$tool" analyze "$fixtures" three_columns.csv >/dev/full 2>/dev/null
say "analyze to a full stdout exits 1" 1 \$?
"$tool" version "$tool" >/dev/full 2>/dev/null
say "version to a full stdout exits 1" 1 \$?
"$tool" --help >/dev/full 2>$work/help-err
say "--help to a full stdout exits 1" 1 \$?
grep -q "cannot write to standard output: No space left on device" $work/help-err
say "the failed write is named" 0 \$?
"$tool" export "$fixtures" three_columns.csv >/dev/full 2>/dev/null
say "export to a full stdout exits 1" 1 \$?
INNER
    unshare -m bash "$work/private-dev.sh"
    status=$?
    if [ "$status" -eq 99 ]; then
        echo "skipped: no private /dev could be made"
    else
        while IFS='|' read -r name expected actual; do
            check "$name" "$expected" "$actual"
        done <"$work/results"
    fi
else
    echo "skipped: unshare -m is not available"
fi

finish
