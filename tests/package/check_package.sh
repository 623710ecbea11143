#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Vantorel .deb as a user's machine gets it: unpacked into a temporary root,
# every file there and nothing else, both programs run from it, the menu entry, the
# metainfo and the manual pages read by their own tools, and lintian without errors or
# warnings.
# Usage: check_package.sh DEB VERSION "ICON SIZES"   (sizes such as "16 32 48"; may be empty)
#   DEB may be a folder that holds the one vantorel_VERSION_*.deb.
set -u
deb="$1"
if [ -d "$deb" ]; then
    debs=("$deb"/vantorel_"$2"_*.deb)
    [ "${#debs[@]}" -eq 1 ] || { echo "FAIL: not one vantorel_$2_*.deb in $deb: ${debs[*]}"; exit 1; }
    deb="${debs[0]}"
fi
version="$2"
read -r -a icon_sizes <<<"${3:-}"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x could not unpack $deb"; exit 1; }

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantorel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project is $version"
grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "Depends lacks the Qt libraries (shlibdeps): $(field Depends)"
grep -q 'fonts-liberation' <<<"$(field Depends)" || fail "Depends lacks fonts-liberation: $(field Depends)"
grep -Eq '^.+ <[^@ ]+@[^@ ]+>$' <<<"$(field Maintainer)" || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"

# Every file a user gets, and nothing else.
id=org.vantorel.Vantorel
expected=(
    usr/bin/vantorel
    usr/bin/vantorel-cli
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/man/man1/vantorel.1.gz
    usr/share/man/man1/vantorel-cli.1.gz
    usr/share/doc/vantorel/copyright
    usr/share/doc/vantorel/changelog.gz
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "the package lacks $f"
done
unexpected=$(cd "$root" && find . -type f -printf '%P\n' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || fail "the package holds files nobody asked for: $unexpected"
for size in "${icon_sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a ${size}x$size PNG: $(file -b "$png")"
done

# The command line from the unpacked tree, on the sample line.
cli="$root/usr/bin/vantorel-cli"
out=$("$cli" solve --lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300)
status=$?
[ "$status" -eq 0 ] || fail "vantorel-cli solve exited with $status"
for want in "nearest1_lat: N420710" "nearest1_lon: W0765407" "nearest2_lat: N420655" "nearest2_lon: W0765444" \
    "center_lat: 42:07.037N" "endpoint2_lon: 076:54.740W" "error: "; do
    grep -qxF "$want" <<<"$out" || fail "vantorel-cli solve does not print '$want': $out"
done
[ "$("$cli" --version | head -1)" = "vantorel-cli $version" ] || fail "vantorel-cli --version says '$("$cli" --version)'"
"$cli" --version | grep -q "^Licence GPL-3.0-or-later: " || fail "vantorel-cli --version names no licence"

# The window from the unpacked tree: --version needs no display; the window opens offscreen
# and quits on its own.
app="$root/usr/bin/vantorel"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --version | head -1)" = "Vantorel $version" ] ||
    fail "vantorel --version without a display says '$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --version 2>&1)'"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --help | grep -q -- '--version' || fail "vantorel --help lists no --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --version | grep -q "^Licence GPL-3.0-or-later: " ||
    fail "vantorel --version names no licence"
QT_QPA_PLATFORM=offscreen timeout 60 "$app" --quit-after-start
status=$?
[ "$status" -eq 0 ] || fail "the unpacked vantorel did not start and quit offscreen (status $status)"

# The menu entry: valid, and naming a program and an icon that the package holds.
desktop="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $id.desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "the menu entry runs '$exec_name', which the package does not hold"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the menu entry's icon is not $id"

# The metainfo: valid, launching the menu entry, and its newest release the package's version.
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $id.metainfo.xml"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the metainfo's newest release is '$release', the package is $version"
changelog=$(zcat "$root/usr/share/doc/vantorel/changelog.gz" | head -1)
[[ "$changelog" == "vantorel ($version) "* ]] || fail "the changelog's newest entry is '$changelog'"

# The manual pages: man reads them without a warning, and the command line's page names every
# option that --help names, and every column of the batch.
for page in vantorel vantorel-cli; do
    gz="$root/usr/share/man/man1/$page.1.gz"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
done
cli_page=$(MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/vantorel-cli.1.gz" 2>/dev/null)
for option in $("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$cli_page" || fail "vantorel-cli(1) does not document $option"
done
for word in solve export tnp openair geojson endpoint center "mode,lat,lon,heading,length" \
    endpoint1_lat endpoint1_lon center_lat center_lon endpoint2_lat endpoint2_lon \
    nearest1_lat nearest1_lon nearest2_lat nearest2_lon error "EXIT STATUS" EXAMPLES; do
    grep -qF -- "$word" <<<"$cli_page" || fail "vantorel-cli(1) does not mention $word"
done
app_page=$(MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/vantorel.1.gz" 2>/dev/null)
for option in $(env -u DISPLAY -u QT_QPA_PLATFORM "$app" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$app_page" || fail "vantorel(1) does not document $option"
done

# lintian as CI runs it (as root): no error and no warning.
report=$(CI=true lintian --allow-root "$deb" 2>&1)
if grep -E '^(E|W): ' <<<"$report"; then
    fail "lintian reports errors or warnings"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed for $deb"
    exit 1
fi
echo "ok: $deb"
