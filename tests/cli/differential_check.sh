#!/usr/bin/env bash
# Compares two builds of trendtool output for output: info, export (summary and tsv) and analyze
# over the fixtures, a demo data root, adversarial value and time texts, and any big files
# given, with several decimations, AddFile of earlier rows and consecutive runs; the new build
# with 1, 2 and 8 reader threads. Every byte of standard output and standard error and every
# exit status must be the same.
#   tests/cli/differential_check.sh OLD_TRENDTOOL NEW_TRENDTOOL DEMO_DATA_TOOL FIXTURES [BIG_FILE...]
set -uo pipefail
old=$1
new=$2
demo_tool=$3
fixtures=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C TZ=UTC

# Adversarial files: one value text kind per column, rows out of order, times with and without
# milliseconds, a column whose values fit no block scale, and an earlier file to add.
mkdir -p "$work/adv"
/usr/bin/python3 - "$work/adv" <<'EOF'
import random, sys
folder = sys.argv[1]
rnd = random.Random(22)
kinds = [
    lambda r: "%.17g" % rnd.uniform(-1e3, 1e3),            # 17 significant digits
    lambda r: "%.3f" % (50 + rnd.gauss(0, 3)),             # recorder decimals
    lambda r: rnd.choice(["-0", "0", "-0.0", "N", "NaN", "N/A", "+1.5"]),
    lambda r: "%.6e" % rnd.uniform(-1e9, 1e9),             # exponents
    lambda r: rnd.choice(["1e-7", "123456789012.5", "0.000001", "9007199254740993", "1e300"]),
    lambda r: "%.15f" % rnd.random(),                      # many decimals
    lambda r: "24.0" if r % 500 else "24.5",              # a set point
    lambda r: str(rnd.randrange(-2**40, 2**40)),           # wide integers
]
def write(name, start_second, rows, shuffle_every=0, millis=False):
    lines = ["Vantorix", "Trend 1.1", "ADV 2021/03/15 00:00:00",
             "Date Time," + ",".join("K%d" % i for i in range(len(kinds)))]
    second = start_second
    for r in range(rows):
        second += 1 if r % 3000 else 400  # a hole now and then
        s = second - 7 if shuffle_every and r % shuffle_every == 0 else second
        day, rest = divmod(s, 86400)
        t = "2021/03/%02d %02d:%02d:%02d" % (15 + day, rest // 3600, rest // 60 % 60, rest % 60)
        if millis and r % 4:
            t += ".%03d" % rnd.randrange(1000)
        lines.append(t + "," + ",".join(k(r) for k in kinds))
    open(folder + "/" + name, "w", newline="").write("\r\n".join(lines) + "\r\n")
write("AdvTrend.csv", 3600, 30000, shuffle_every=97, millis=True)
write("AdvEarlierTrend.csv", 0, 3000)
write("AdvPlainTrend.csv", 7200, 20000)
EOF

"$demo_tool" "$work/demo" >/dev/null

cases=()
for f in "$fixtures"/*.csv; do
  cases+=("$fixtures|$(basename "$f")")
done
cases+=("$work/adv|AdvTrend.csv" "$work/adv|AdvPlainTrend.csv"
        "$work/adv|AdvTrend.csv|AdvEarlierTrend.csv" "$work/adv|AdvPlainTrend.csv|AdvTrend.csv")
while IFS= read -r file; do
  cases+=("$(dirname "$file")|$(basename "$file")")
done < <(find "$work/demo" -name '*Trend*.csv' | sort | head -4)
for f in "$@"; do
  cases+=("$(dirname "$f")|$(basename "$f")")
done
runs=(
  "--consecutive|$work/demo/TIC-205/2026-01-10|TIC-205_Trend_20260110.csv"
  "--consecutive --diagdata|$work/demo/FT-101/DIAGDATA/2025/11|FT-101_Trend_20251128.csv"
)

compared=0
failed=0
check() {  # options folder names...
  local options=$1
  shift
  local args=()
  read -r -a args <<<"$options"
  for command in "info" "export" "export --format=tsv" "analyze"; do
    local cmd=()
    read -r -a cmd <<<"$command"
    "$old" "${cmd[@]}" "${args[@]}" "$@" >"$work/old.out" 2>"$work/old.err"
    echo "status $?" >>"$work/old.out"
    for threads in 1 2 8; do
      TREND_READER_THREADS=$threads "$new" "${cmd[@]}" "${args[@]}" "$@" >"$work/new.out" 2>"$work/new.err"
      echo "status $?" >>"$work/new.out"
      compared=$((compared + 1))
      if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err"; then
        failed=$((failed + 1))
        echo "DIFFERS: $command $options $* (threads $threads)"
      fi
    done
  done
}

for c in "${cases[@]}"; do
  IFS='|' read -r -a parts <<<"$c"
  for decimation in 0 5 60; do
    check "--decimation=$decimation" "${parts[@]}"
  done
done
for r in "${runs[@]}"; do
  IFS='|' read -r -a parts <<<"$r"
  check "${parts[0]} --row-limit=5000" "${parts[1]}" "${parts[2]}"
done

echo "$compared compared, $failed differ"
[ "$failed" -eq 0 ]
