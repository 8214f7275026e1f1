#!/usr/bin/env bash
# trendtool plot: the picture's size and colours, the time window, the PDF, the exit statuses;
# in a build without the chart, the command's refusal.
set -u
tool=$1
fixtures=$2
built=$3  # "with-chart" or "without-chart"
colours="$(dirname "$0")/png_colours.py"
source "$(dirname "$0")/check_lib.sh"

if [ "$built" = without-chart ]; then
    "$tool" plot -o "$work/a.png" "$fixtures" three_columns.csv 2>"$work/err"
    check "plot in a build without the chart is a usage error" 64 $?
    check "and says why" 0 "$(grep -q 'built without the chart' "$work/err"; echo $?)"
    check "and writes no picture" 1 "$(test -e "$work/a.png"; echo $?)"
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

# A display that cannot be reached must not matter: the tool picks the offscreen platform.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$tool" plot -o "$work/three.png" "$fixtures" three_columns.csv 2>"$work/err"
check "plot exits 0 without a display" 0 $?
check "plot writes nothing to stderr" 0 "$(test -s "$work/err"; echo $(( $? == 0 )))"
# PV red, SV green, MV dark orange (darkened to 3:1 against white); blue, the palette's next
# colour, belongs to no series.
python3 "$colours" "$work/three.png" FF0000 008000 E07A00 0000FF >"$work/pixels"
check "the default picture is 800 x 480" "800 480" "$(sed -n 1p "$work/pixels")"
for colour in FF0000 008000 E07A00; do
    check "the series colour $colour is drawn" yes \
        "$(awk -v c=$colour '$1 == c { print ($2 >= 20 ? "yes" : "no: " $2) }' "$work/pixels")"
done
check "no colour of a series that is not there" 0 "$(awk '$1 == "0000FF" { print $2 }' "$work/pixels")"

"$tool" plot --width=321 --height=123 -o "$work/small.PNG" "$fixtures" three_columns.csv
check "--width and --height set the size" "321 123" "$(python3 "$colours" "$work/small.PNG" | sed -n 1p)"

"$tool" plot --from="2021/03/15 08:15:00" --to="2021/03/15 08:17:00" -o "$work/span.png" \
    "$fixtures" three_columns.csv
check "a window of the data's span draws the whole-data picture" 0 \
    "$(cmp -s "$work/three.png" "$work/span.png"; echo $?)"
"$tool" plot --from="2021/03/15 08:16" -o "$work/later.png" "$fixtures" three_columns.csv
check "--from alone draws from there to the last point" 1 \
    "$(cmp -s "$work/three.png" "$work/later.png"; echo $?)"

"$tool" plot -o "$work/three.pdf" "$fixtures" three_columns.csv
check "plot writes a PDF" "%PDF" "$(head -c 4 "$work/three.pdf")"
check "the PDF page is the picture's size at 96 dpi" 1 \
    "$(grep -ac 'MediaBox \[0 0 600\.0* 360\.0*\]' "$work/three.pdf")"

# name | expected status | arguments
while IFS='|' read -r name status args; do
    eval "set -- $args"
    "$tool" plot "$@" >/dev/null 2>"$work/err"
    check "$name" "$status" $?
done <<CASES
a time that is no date|64|--from=yesterday -o "$work/x.png" "$fixtures" three_columns.csv
a time with month 13|64|--to="2021/13/15 08:00:00" -o "$work/x.png" "$fixtures" three_columns.csv
a time cut inside a field|64|--from="2021/03/15 08" -o "$work/x.png" "$fixtures" three_columns.csv
--from after --to|64|--from="2021/03/15 09:00" --to="2021/03/15 08:00" -o "$work/x.png" "$fixtures" three_columns.csv
--from after the last point|64|--from="2021/03/16" -o "$work/x.png" "$fixtures" three_columns.csv
a width below 16|64|--width=15 -o "$work/x.png" "$fixtures" three_columns.csv
a height above 10000|64|--height=10001 -o "$work/x.png" "$fixtures" three_columns.csv
a size that is no number|64|--width=8OO -o "$work/x.png" "$fixtures" three_columns.csv
no -o|64|"$fixtures" three_columns.csv
a picture that is neither PNG nor PDF|64|-o "$work/x.jpg" "$fixtures" three_columns.csv
a missing NAME|64|-o "$work/x.png" "$fixtures"
a missing file|1|-o "$work/x.png" "$fixtures" missing.csv
a file that fails to read|1|-o "$work/x.png" "$fixtures" value_not_a_number.csv
a file without value columns|2|-o "$work/x.png" "$fixtures" no_value_columns.csv
CASES
check "no failing case leaves a picture" 1 "$(test -e "$work/x.png"; echo $?)"

"$tool" plot -o "$work/no/such/folder/x.png" "$fixtures" three_columns.csv 2>"$work/err"
check "an output that cannot be written exits 1" 1 $?
check "the message names the path" 0 "$(grep -q "$work/no/such/folder/x.png" "$work/err"; echo $?)"

"$tool" --help | grep -q '^  plot '
check "--help lists plot" 0 $?
"$tool" plot --help | grep -q -- '--from=TIME'
check "plot --help describes --from" 0 $?

finish
