#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build under Wine and compares what it prints and writes with the Linux
# build's vantorel-cli on the same command lines.
#
# Usage: windows_tests.sh SCENARIO LINUX_CLI WINDOWS_DIST WORK_DIR
#   SCENARIO: prefix | sample | batch | formats | check | locale | window | export_folder | installer
# Exit 77 (skipped) when the Windows build or Wine is not there.
set -euo pipefail
scenario="$1"
linux_cli="$2"
dist="$3"
work="$4"

stage="$(ls -d "$dist"/vantorel-*-windows-x64 2>/dev/null | head -1 || true)"
setup_exe="$(ls "$dist"/vantorel-*-setup.exe 2>/dev/null | head -1 || true)"
wine=/usr/lib/wine/wine64
if [ -z "$stage" ] || [ ! -x "$wine" ]; then
    echo "skipped: no Windows build in $dist (or no Wine): scripts/build-windows makes it" \
        "(about an hour the first time, to build Qt; then minutes)"
    exit 77
fi
win_cli="$stage/vantorel-cli.exe"
win_gui="$stage/vantorel.exe"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands no QT_ variable to Windows programs (they are taken for its own); it passes
# WINEQT_QPA_PLATFORM on as QT_QPA_PLATFORM.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$work/wine-prefix"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

fail=0
failed() {
    echo "FAIL: $*"
    fail=1
}

# Runs one command line through both builds; their standard output, standard error and exit
# status must be the same bytes. Each reads standard input from the file $input (nothing when
# it is empty): one shared standard input would be read to its end by the first.
input=""
compare() {
    local what="$1"
    shift
    local out="$work/cmp"
    mkdir -p "$out"
    local linux_status=0 windows_status=0
    "$linux_cli" "$@" <"${input:-/dev/null}" >"$out/linux.out" 2>"$out/linux.err" || linux_status=$?
    "$wine" "$win_cli" "$@" <"${input:-/dev/null}" >"$out/windows.out" 2>"$out/windows.err" || windows_status=$?
    if [ "$linux_status" != "$windows_status" ]; then
        failed "$what: exit status $windows_status on Windows, $linux_status on Linux"
    fi
    if ! cmp -s "$out/linux.out" "$out/windows.out"; then
        failed "$what: standard output differs"
        diff <(od -c "$out/linux.out") <(od -c "$out/windows.out") | head -10 || true
    fi
    if ! cmp -s "$out/linux.err" "$out/windows.err"; then
        failed "$what: standard error differs"
        diff "$out/linux.err" "$out/windows.err" | head -10 || true
    fi
}

# A few thousand lines from every part of the globe, of every length from under a foot to
# a quarter of the way round, in both modes; and the rows that sit on an edge.
batch_file() {
    echo "mode,lat,lon,heading,length"
    awk 'BEGIN {
        srand(20261216)
        for (i = 0; i < 3000; i++) {
            lat = rand() * 89.9; lon = rand() * 179.99
            printf "%s,%02d:%06.3f%s,%03d:%06.3f%s,%.3f,%.2f\n", (rand() < 0.5 ? "endpoint" : "center"),
                int(lat), (lat - int(lat)) * 60, (rand() < 0.5 ? "N" : "S"),
                int(lon), (lon - int(lon)) * 60, (rand() < 0.5 ? "E" : "W"),
                rand() * 720 - 360, exp(rand() * log(3e7)) * 0.5
        }
    }'
    cat <<'ROWS'
endpoint,42:07.173N,076:54.106W,240,3300
center,42:07.037N,076:54.423W,240,3300
endpoint,42:07.173N,076:54.106W,240,0.5
endpoint,42:07.173N,076:54.106W,240,0.9
endpoint,42:07.173N,076:54.106W,240,1
endpoint,00:00.000N,000:00.000E,0,0.5
endpoint,89:59.999N,000:00.000E,90,3300
endpoint,10:00.000S,179:59.900E,90,5000
center,00:00.010S,179:59.990W,45,12000
endpoint,42 07 10.4 N,W76 54.106,240°T,3300 ft
endpoint,42:07.173N,076:54.106W,240M,3300
endpoint,42:07.173N,076:54.106W,240,"3,300"
endpoint,95:00.000N,076:54.106W,240,3300
endpoint,,076:54.106W,240,3300
endpoint,42:07.173N,076:54.106W,240,30000000
endpoint,"42:07.173N",076:54.106W,240
ROWS
}

lines=(
    "--lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300"
    "--mode center --lat 42:07.037N --lon 076:54.423W --heading 240 --length 3300"
    "--lat 10:00.000S --lon 179:59.900E --heading 90 --length 5000"
    "--mode center --lat 00:00.010S --lon 012:30.000E --heading 10 --length 2500"
    "--lat 33:51.407S --lon 151:12.500E --heading 315.5 --length 800"
)

case "$scenario" in
prefix)
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    "$wine" "$win_cli" --version >/dev/null
    ;;
sample)
    compare "the sample line" solve --lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300
    compare "the sample line as JSON" solve --mode center --lat 42:07.037N --lon 076:54.423W --heading 240 \
        --length 3300 --json
    compare "typed forms with a degree sign" solve --lat "42°07′10.4″N" --lon "W 76 54 06.36" --heading "240°T" \
        --length "3300 ft"
    compare "a refused heading" solve --lat 42:07.173N --lon 076:54.106W --heading 240M --length 3300
    compare "a wrong command line" solve --lat 42:07.173N --bogus
    compare "help" --help
    expected="$("$linux_cli" solve --lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300)"
    grep -q "nearest1_lat: N420710" <<<"$expected" || failed "the Linux build's sample line is not N420710"
    ;;
batch)
    batch_file >"$work/batch.csv"
    rows=$(wc -l <"$work/batch.csv")
    compare "solve --batch of $((rows - 1)) rows" solve --batch "$work/batch.csv"
    input="$work/batch.csv" compare "solve --batch from standard input" solve --batch -
    echo "compared $((rows - 1)) rows: $(grep -c ',$' "$work/cmp/linux.out") solved, the rest refused with a message"
    ;;
formats)
    for line in "${lines[@]}"; do
        # shellcheck disable=SC2086
        # The SVG too: written without Qt, the same bytes on every platform.
        for format in tnp openair geojson kml gpx cup svg; do
            compare "$format of $line" export $line --base 1500 --tops 3000 --format $format
            rm -f "$work/linux.file" "$work/windows.file"
            "$linux_cli" export $line --base 1500 --tops 3000 --format $format --output "$work/linux.file"
            "$wine" "$win_cli" export $line --base 1500 --tops 3000 --format $format --output "$work/windows.file"
            cmp -s "$work/linux.file" "$work/windows.file" || failed "$format of $line: the written files differ"
        done
        compare "openair --corridor of $line" export $line --base 1500 --tops 3000 --format openair --corridor 300
        # The same picture at the same size; the fonts' rasterisers differ, so not the same pixels.
        "$linux_cli" export $line --format png --output "$work/linux.png"
        "$wine" "$win_cli" export $line --format png --output "$work/windows.png"
        [ "$(file -b "$work/windows.png")" = "$(file -b "$work/linux.png")" ] ||
            failed "png of $line: $(file -b "$work/windows.png"), on Linux $(file -b "$work/linux.png")"
    done
    compare "a keyword file named by --name, heights typed with units" export ${lines[0]} --name "Finish 1" \
        --base "1500 ft MSL" --tops "3000ft" --format tnp
    ;;
check)
    # Flight logs checked: the report, the table and the picture, the logs named as given (from
    # their own folder, which both builds see alike).
    cd "$(dirname "$0")/../flight/logs"
    logs=(sample-finish.igc quirks.igc midnight.igc no-gnss.igc empty.igc)
    line="${lines[0]}"
    # shellcheck disable=SC2086
    {
        compare "check's report" check $line --direction 330 --base 1500 --tops 4000 "${logs[@]}"
        compare "check's table" check $line --direction 330 --format csv "${logs[@]}"
        compare "a start on pressure heights, the computed line" check $line --direction 150 --kind start \
            --before 11:00 --altitude pressure --field-elevation 250m --judge computed --format csv "${logs[@]}"
        input=sample-finish.igc compare "a log from standard input" check $line --direction 330 -
        compare "a refused direction" check $line --direction 245 sample-finish.igc
        rm -f "$work/linux.svg" "$work/windows.svg"
        "$linux_cli" check $line --direction 330 --picture "$work/linux.svg" sample-finish.igc >/dev/null
        "$wine" "$win_cli" check $line --direction 330 --picture "$work/windows.svg" sample-finish.igc >/dev/null
        cmp -s "$work/linux.svg" "$work/windows.svg" || failed "check's picture: the written files differ"
    }
    ;;
locale)
    # Wine takes the user's regional settings from LANG. The file's numbers have a full stop for
    # a German user too (its readers take a comma for the end of the number), and a decimal comma
    # typed is still read as one.
    for lang in de_DE.UTF-8 en_US.UTF-8; do
        out="$(LANG=$lang LC_ALL=$lang "$wine" "$win_cli" export ${lines[0]} --base 250,5 --tops 3000)"
        grep -q $'^#     IS 0.625 MILES WIDE\r$' <<<"$out" || failed "$lang: line 8 is $(sed -n 8p <<<"$out")"
        grep -q $'^BASE=250.5\r$' <<<"$out" || failed "$lang: line 13 is $(sed -n 13p <<<"$out")"
    done
    ;;
window)
    WINEQT_QPA_PLATFORM=offscreen timeout 120 "$wine" "$win_gui" --quit-after-start ||
        failed "the window did not start and quit within 2 minutes"
    "$wine" "$win_gui" --version | grep -q "Vantorel" || failed "vantorel.exe --version"
    ;;
export_folder)
    # Export writes next to the program when it can, and into the Documents folder when the
    # program's folder cannot be written (Program Files, for a user who is not an
    # administrator). The window runs on Windows' own platform, on a virtual display, and is
    # driven as a user drives it: Calculate, Export, a name and the two heights.
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
        { echo "skipped: Xvfb and xdotool are needed (scripts/build-windows installs them)"; exit 77; }
    export WINEPREFIX="$work/wine-export"
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    program_dir="$WINEPREFIX/drive_c/Program Files/Vantorel"
    documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
    mkdir -p "$program_dir"
    cp "$win_gui" "$program_dir/"
    # Root writes anywhere, so for root the folder is made immutable instead of read-only.
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$program_dir" 2>/dev/null ||
            { echo "skipped: this file system cannot make a folder immutable (chattr)"; exit 77; }
        trap 'chattr -i "$program_dir"' EXIT
    else
        chmod a-w "$program_dir"
        trap 'chmod u+w "$program_dir"' EXIT
    fi
    display=:$((50 + RANDOM % 200))
    Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; chattr -i "$program_dir" 2>/dev/null || chmod u+w "$program_dir"' EXIT
    export DISPLAY="$display"
    sleep 2
    "$wine" "C:\\Program Files\\Vantorel\\vantorel.exe" >/dev/null 2>&1 &
    # windows_named N: waits (up to a minute) until N top-level windows named Vantorel show.
    windows_named() {
        for _ in $(seq 120); do
            [ "$(xdotool search --onlyvisible --name '^Vantorel$' 2>/dev/null | wc -l)" -ge "$1" ] && return 0
            sleep 0.5
        done
        return 1
    }
    windows_named 1 || { failed "the window did not open"; exit 1; }
    main="$(xdotool search --onlyvisible --name '^Vantorel$' | head -1)"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # Calculate and Export Airspace File, where the window lays them out.
    xdotool mousemove $((X + 150)) $((Y + 184)) click 1
    sleep 1
    xdotool mousemove $((X + 150)) $((Y + 485)) click 1
    for answer in "finish" "1500" "3000"; do
        windows_named 2 || { failed "no prompt for \"$answer\""; exit 1; }
        sleep 0.5
        xdotool type --delay 20 "$answer"
        xdotool key Return
        sleep 1
    done
    for _ in $(seq 60); do
        [ -f "$documents/finish.txt" ] && break
        sleep 0.5
    done
    [ -f "$documents/finish.txt" ] || failed "no finish.txt in the Documents folder"
    [ ! -e "$program_dir/finish.txt" ] || failed "finish.txt was written into the program's folder"
    grep -q $'^POINT=N420710 W0765407\r$' "$documents/finish.txt" 2>/dev/null ||
        failed "the file in Documents is not the sample line's"
    "${wine%/wine64}/wineserver64" -k 2>/dev/null || wineserver -k || true
    ;;
installer)
    [ -n "$setup_exe" ] || { failed "no installer in $dist"; exit 1; }
    export WINEPREFIX="$work/wine-installer"
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    "$wine" "$setup_exe" /S
    "${wine%/wine64}/wineserver64" -w 2>/dev/null || wineserver -w
    dir="$WINEPREFIX/drive_c/Program Files/Vantorel"
    menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vantorel"
    for f in vantorel.exe vantorel-cli.exe uninstall.exe LICENSE.txt README.txt; do
        [ -f "$dir/$f" ] || failed "not installed: $f"
    done
    [ -f "$menu/Vantorel.lnk" ] || failed "no Start-menu entry in $menu"
    out="$("$wine" "$dir/vantorel-cli.exe" solve --lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300)"
    grep -q "nearest2_lon: W0765444" <<<"$out" || failed "the installed vantorel-cli: $out"
    WINEQT_QPA_PLATFORM=offscreen timeout 120 "$wine" "$dir/vantorel.exe" --quit-after-start ||
        failed "the installed window did not start and quit within 2 minutes"
    "$wine" "$dir/uninstall.exe" /S
    "${wine%/wine64}/wineserver64" -w 2>/dev/null || wineserver -w
    [ ! -e "$dir/vantorel.exe" ] && [ ! -e "$dir/vantorel-cli.exe" ] || failed "the uninstaller left the programs"
    [ ! -e "$menu" ] || failed "the uninstaller left the Start-menu entry"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
exit "$fail"
