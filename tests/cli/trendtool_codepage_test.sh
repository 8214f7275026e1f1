#!/usr/bin/env bash
# trendtool and the code page: Shift-JIS, Windows-1252 and UTF-8 trend files read under a
# Japanese and a Western language and with --codepage or TRENDVIEWER_CODEPAGE, their summaries
# written and read back; an unknown code page refused.
set -u
tool=$1
fixtures=$2
built=$3  # "with-chart" or "without-chart"
source "$(dirname "$0")/check_lib.sh"

sjis=japanese_titles_shift_jis.csv
utf8=japanese_titles_utf8.csv
western=western_titles_windows1252.csv

# trendtool under a language: LC_ALL and LC_CTYPE unset, LANG as given (the locale need not be
# installed), and no TRENDVIEWER_CODEPAGE unless set after it.
as() {  # LANG command...
    local lang=$1
    shift
    env -u LC_ALL -u LC_CTYPE -u TRENDVIEWER_CODEPAGE LANG="$lang" "$@"
}

# Field 1 of line 3 and line 4 after its first comma: the title and the column titles, as bytes.
titles() {  # file
    sed -n '3s/ .*//p; 4s/^[^,]*,//p' "$1" | tr -d '\r'
}
device() {  # info output
    sed -n 's/^device *//p' "$1"
}
columns() {  # info output
    awk -F '\t' 'NR > 1 && $1 ~ /^[0-9]+$/ { printf "%s%s", sep, $2; sep = "," }' "$1"
}

japanese_columns='圧力kPa,温度°C,ポンプ回転数,ﾌﾛｰ'

# Read, save the summary, read the summary back: the names stay.
round_trip() {  # name lang expected-device expected-columns bytes-like-fixture options... FILE
    local name=$1 lang=$2 want_device=$3 want_columns=$4 like=$5
    shift 5
    local file=${*: -1}
    local options=("${@:1:$#-1}")
    mkdir -p "$work/$name"
    as "$lang" "$tool" info "${options[@]}" "$fixtures" "$file" >"$work/$name/info"
    check "$name: info exits 0" 0 $?
    check "$name: the device title" "$want_device" "$(device "$work/$name/info")"
    check "$name: the column titles" "$want_columns" "$(columns "$work/$name/info")"
    as "$lang" "$tool" export "${options[@]}" -o "$work/$name/Back_Trend.csv" "$fixtures" "$file"
    check "$name: export exits 0" 0 $?
    check "$name: the summary holds the titles in the code page's bytes" \
        "$(titles "$fixtures/$like" | od -An -tx1)" "$(titles "$work/$name/Back_Trend.csv" | od -An -tx1)"
    as "$lang" "$tool" info "${options[@]}" "$work/$name" Back_Trend.csv >"$work/$name/back"
    check "$name: the summary reads back to the same device title" \
        "$want_device" "$(device "$work/$name/back")"
    check "$name: and the same column titles" "$want_columns" "$(columns "$work/$name/back")"
}

round_trip sjis_japanese ja_JP.UTF-8 '流量表示FT-101' "$japanese_columns" $sjis $sjis
round_trip utf8_japanese ja_JP.UTF-8 '流量表示FT-101' "$japanese_columns" $sjis $utf8
round_trip sjis_option en_US.UTF-8 '流量表示FT-101' "$japanese_columns" $sjis --codepage=932 $sjis
round_trip utf8_as_code_page ja_JP.UTF-8 '流量表示FT-101' "$japanese_columns" $utf8 \
    --codepage=utf-8 $utf8
round_trip western de_DE.UTF-8 'Débit-TT7€' 'Température °C,Débit µm³/h,Coût €' $western $western
round_trip western_option ja_JP.UTF-8 'Débit-TT7€' 'Température °C,Débit µm³/h,Coût €' $western \
    --codepage=1252 $western

as C.UTF-8 env TRENDVIEWER_CODEPAGE=932 "$tool" info "$fixtures" $sjis >"$work/info"
check "TRENDVIEWER_CODEPAGE chooses the code page" '流量表示FT-101' "$(device "$work/info")"
as ja_JP.UTF-8 env TRENDVIEWER_CODEPAGE=932 "$tool" info --codepage=1252 "$fixtures" $western \
    >"$work/info"
check "--codepage wins over TRENDVIEWER_CODEPAGE" 'Débit-TT7€' "$(device "$work/info")"
LC_ALL=ja_JP.UTF-8 LANG=en_US.UTF-8 "$tool" info "$fixtures" $sjis >"$work/info"
check "LC_ALL decides before LANG" '流量表示FT-101' "$(device "$work/info")"

# Japanese names in a Western code page: each character it lacks becomes "?".
as en_US.UTF-8 "$tool" export "$fixtures" $utf8 >"$work/lossy.csv"
check "a summary in 1252 writes a question mark for each Japanese character" \
    '????FT-101' "$(titles "$work/lossy.csv" | head -1)"

# A Japanese file read on a Western machine keeps its bytes in the summary.
as en_US.UTF-8 "$tool" export "$fixtures" $sjis >"$work/kept.csv"
check "a Shift-JIS file's summary written in 1252 keeps every byte of its titles" \
    "$(titles "$fixtures/$sjis" | od -An -tx1)" "$(titles "$work/kept.csv" | od -An -tx1)"

for command in export info analyze plot; do
    if [ $command = plot ] && [ "$built" = without-chart ]; then
        continue
    fi
    "$tool" $command --help >"$work/help" 2>&1
    check "$command --help describes --codepage" 0 "$(grep -q -- '--codepage=932|1252|utf-8' "$work/help"; echo $?)"
    "$tool" $command --codepage=sjis -o "$work/x.png" "$fixtures" $sjis >/dev/null 2>"$work/err"
    check "$command: an unknown --codepage is a usage error" 64 $?
    check "$command: the message names it" 0 "$(grep -q "unknown code page 'sjis'" "$work/err"; echo $?)"
    TRENDVIEWER_CODEPAGE=latin1 "$tool" $command -o "$work/x.png" "$fixtures" $sjis >/dev/null 2>"$work/err"
    check "$command: an unknown TRENDVIEWER_CODEPAGE is a usage error" 64 $?
    check "$command: the message names it" 0 \
        "$(grep -q "TRENDVIEWER_CODEPAGE: unknown code page 'latin1'" "$work/err"; echo $?)"
done
check "the usage error writes no output" 1 "$(test -e "$work/x.png"; echo $?)"

as ja_JP.UTF-8 "$tool" analyze "$fixtures" $sjis >/dev/null
check "analyze reads a Shift-JIS file" 0 $?

if [ "$built" = with-chart ]; then
    # The same names and values draw the same picture, whichever bytes they came from (the
    # language stays the same: it chooses the fonts).
    as ja_JP.UTF-8 "$tool" plot -o "$work/sjis.png" "$fixtures" $sjis
    check "plot reads a Shift-JIS file" 0 $?
    as ja_JP.UTF-8 "$tool" plot --codepage=1252 -o "$work/utf8.png" "$fixtures" $utf8
    check "a Shift-JIS file draws the picture of its UTF-8 twin" 0 \
        "$(cmp -s "$work/sjis.png" "$work/utf8.png"; echo $?)"
    as ja_JP.UTF-8 "$tool" plot --codepage=1252 -o "$work/garbled.png" "$fixtures" $sjis
    check "read in 1252 its titles draw differently" 1 \
        "$(cmp -s "$work/sjis.png" "$work/garbled.png"; echo $?)"
fi

finish
