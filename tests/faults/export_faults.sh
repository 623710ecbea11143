#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults around writing the airspace file from vantorel-cli: whatever goes wrong, the old file
# stays as it was and no partial file stands under the final name.
# Usage: export_faults.sh CLI SCENARIO, SCENARIO one of full-disk, read-only-folder, killed.
# Exit 77 when this machine cannot stage the scenario (CTest reports it as skipped).
set -u
cli="$1"
scenario="$2"

work=$(mktemp -d)
cleanup() {
    mountpoint -q "$work/disk" 2>/dev/null && umount "$work/disk"
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

line=(export --lat 42:07.173N --lon 076:54.106W --heading 240 --length 3300 --base 1500 --tops 3000)
old=$'old file\r\n'

fail() {
    echo "FAIL: $*"
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

# The old file must be byte for byte what it was, and nothing else may stand beside it.
expect_old_kept() {
    local folder="$1"
    [ "$(cat "$folder/line.txt")" == "$(printf '%s' "$old")" ] || fail "the old file changed: $(od -c "$folder/line.txt" | head -3)"
    local others
    others=$(find "$folder" -mindepth 1 ! -name line.txt | wc -l)
    [ "$others" -eq 0 ] || fail "files left beside it: $(ls -la "$folder")"
}

case "$scenario" in
full-disk)
    [ "$(id -u)" -eq 0 ] || skip "mounting a small file system needs root"
    mkdir "$work/disk"
    mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null || skip "cannot mount a tmpfs here"
    printf '%s' "$old" >"$work/disk/line.txt"
    # Fill the disk to the last block.
    dd if=/dev/zero of="$work/disk/filler" bs=1k 2>/dev/null
    err=$("$cli" "${line[@]}" --output "$work/disk/line.txt" 2>&1 >/dev/null)
    status=$?
    rm -f "$work/disk/filler"
    [ "$status" -eq 1 ] || fail "exit status $status on a full disk"
    grep -qF "$work/disk/line.txt" <<<"$err" || fail "the message does not name the path: $err"
    expect_old_kept "$work/disk"
    ;;
read-only-folder)
    mkdir "$work/folder"
    printf '%s' "$old" >"$work/folder/line.txt"
    run=("$cli")
    if [ "$(id -u)" -eq 0 ]; then
        # Root writes into any folder: run as nobody, whom the folder's mode bits do bind.
        command -v setpriv >/dev/null || skip "no setpriv to drop root"
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "$cli")
        chown -R nobody "$work/folder"
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$cli" --version >/dev/null 2>&1 ||
            skip "nobody cannot run $cli here"
    fi
    chmod 555 "$work/folder"
    err=$("${run[@]}" "${line[@]}" --output "$work/folder/line.txt" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status in a read-only folder"
    grep -qF "$work/folder/line.txt" <<<"$err" || fail "the message does not name the path: $err"
    expect_old_kept "$work/folder"
    ;;
killed)
    command -v gdb >/dev/null || skip "no gdb to stop the program mid-write"
    mkdir "$work/folder"
    printf '%s' "$old" >"$work/folder/line.txt"
    # Stop it when the new contents are written but not yet in place, then kill it.
    gdb -q -batch -ex 'set breakpoint pending on' \
        -ex 'break rename' -ex 'break renameat' -ex 'break renameat2' -ex 'break linkat' \
        -ex run -ex 'info program' -ex kill \
        --args "$cli" "${line[@]}" --output "$work/folder/line.txt" >"$work/gdb.log" 2>&1
    grep -q "Breakpoint" "$work/gdb.log" || skip "gdb could not stop the program: $(tail -3 "$work/gdb.log")"
    grep -q "killed" "$work/gdb.log" || fail "the program was not killed: $(tail -5 "$work/gdb.log")"
    rm -f "$work/gdb.log"
    expect_old_kept "$work/folder"
    # And into an empty folder: no file at all.
    rm "$work/folder/line.txt"
    gdb -q -batch -ex 'set breakpoint pending on' \
        -ex 'break rename' -ex 'break renameat' -ex 'break renameat2' -ex 'break linkat' \
        -ex run -ex kill --args "$cli" "${line[@]}" --output "$work/folder/line.txt" >/dev/null 2>&1
    [ -z "$(ls -A "$work/folder")" ] || fail "a killed export left: $(ls -la "$work/folder")"
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "PASS: $scenario"
