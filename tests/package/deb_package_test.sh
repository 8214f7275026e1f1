#!/usr/bin/env bash
# Builds the Debian package with cpack, checks its dependencies and contents, extracts it with
# dpkg-deb -x and runs the extracted programs. The extracted tree stays in OUT/root for the
# installed-viewer test.
#
# usage: deb_package_test.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$1 out=$2 version=$3
failed=0
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}

rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAILED: cpack -G DEB"
  exit 1
fi
deb="$out/trendviewer_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls "$out"
  echo "FAILED: cpack made no $deb"
  exit 1
fi

# The run-time libraries found by dpkg-shlibdeps, and what the window needs besides them.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqcustomplot2.1-qt6 libstdc++6 \
  qt6-qpa-plugins fonts-ipafont-gothic; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
# Every dependency is a package of this release: apt resolves them all without installing.
if ! apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$out/apt.log" 2>&1 ||
  ! grep -q '^Inst trendviewer ' "$out/apt.log"; then
  cat "$out/apt.log"
  fail "apt-get install --simulate does not install the package"
fi

root="$out/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/TrendViewer usr/bin/trendtool usr/share/applications/TrendViewer.desktop \
  usr/share/icons/hicolor/scalable/apps/trendviewer.svg \
  usr/share/icons/hicolor/48x48/apps/trendviewer.png \
  usr/share/icons/hicolor/256x256/apps/trendviewer.png usr/share/doc/trendviewer/README.md; do
  [ -s "$root/$file" ] || fail "the package has no $file"
done
desktop="$root/usr/share/applications/TrendViewer.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=TrendViewer %f' "$desktop" || fail "the desktop entry's Exec line"
grep -qx 'Categories=Science;Engineering;' "$desktop" || fail "the desktop entry's categories"
[ "$(head -c 8 "$root/usr/share/icons/hicolor/48x48/apps/trendviewer.png" | od -An -tx1 | tr -d ' \n')" = \
  89504e470d0a1a0a ] || fail "the 48 x 48 icon is not a PNG file"

bin="$root/usr/bin"
"$bin/trendtool" --help >"$out/help.txt" 2>&1 || fail "trendtool --help exits with $?"
grep -q '^usage: trendtool COMMAND' "$out/help.txt" || fail "trendtool --help: $(cat "$out/help.txt")"
[ "$("$bin/trendtool" version "$bin/TrendViewer")" = "$version" ] ||
  fail "trendtool version of the extracted TrendViewer: $("$bin/trendtool" version "$bin/TrendViewer")"
[ "$(env -u DISPLAY "$bin/TrendViewer" --version)" = "TrendViewer $version" ] ||
  fail "TrendViewer --version: $(env -u DISPLAY "$bin/TrendViewer" --version 2>&1)"
env -u DISPLAY "$bin/TrendViewer" --help | grep -q '^usage: TrendViewer \[FILE\]' ||
  fail "TrendViewer --help"

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "$(basename "$deb"): built, extracted and run"
