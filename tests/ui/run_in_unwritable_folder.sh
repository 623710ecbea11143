#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program from a copy in a folder that the running user cannot write, with HOME in
# a fresh folder: the setting of an installed program. Root writes into any folder, so as root
# the copy runs as nobody, whom the folder's mode bits do bind.
# Usage: run_in_unwritable_folder.sh PROGRAM [arguments ...]
# Exit 77 (skipped) when this machine cannot stage it.
set -u
program="$1"
shift

work=$(mktemp -d)
cleanup() {
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir "$work/bin" "$work/home"
cp "$program" "$work/bin/"
chmod 755 "$work/bin/$(basename "$program")"

run=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "SKIP: no setpriv to drop root"; exit 77; }
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody "$work/home"
fi
chmod 555 "$work/bin"
env -u XDG_CONFIG_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/home" \
    "${run[@]}" "$work/bin/$(basename "$program")" "$@"
