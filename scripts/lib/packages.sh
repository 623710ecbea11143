# SPDX-License-Identifier: GPL-3.0-or-later
# What the scripts share for Debian's packages, sourced by them (not run on its own):
#   as_root CMD ...          runs CMD as root: directly when this is root, through sudo otherwise,
#                            and stops with what to do when neither is possible
#   install_missing PKG ...  installs with apt-get those of the packages that are not installed
# The script's name in the messages is that of the script that sourced this file.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
        return
    fi
    local why=""
    if ! command -v sudo >/dev/null 2>&1; then
        why="this user is not root and sudo is not installed"
    elif ! sudo -v; then
        why="this user may not use sudo here"
    fi
    if [ -n "$why" ]; then
        echo "$(basename "$0"): $* needs root, but $why: run this as root, or install sudo and give this user the right to use it" >&2
        exit 1
    fi
    sudo "$@"
}

install_missing() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
