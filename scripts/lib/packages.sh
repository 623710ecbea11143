# SPDX-License-Identifier: GPL-3.0-or-later
# What the scripts share for Debian's packages, sourced by them (not run on its own):
#   need_root WHAT           returns when this can act as root (it is root, or sudo lets it); stops
#                            with what to do otherwise, naming WHAT needed it
#   as_root CMD ...          runs CMD as root, through sudo when this is not root (after need_root)
#   install_missing PKG ...  installs with apt-get those of the packages that are not installed
# The script's name in the messages is that of the script that sourced this file.

need_root() {
    if [ "$(id -u)" -eq 0 ]; then
        return 0
    fi
    local why=""
    if ! command -v sudo >/dev/null 2>&1; then
        why="this user is not root and sudo is not installed"
    elif ! sudo -v; then
        why="sudo did not let this user act as root"
    fi
    if [ -n "$why" ]; then
        echo "$(basename "$0"): $1 needs root, but $why: run this as root, or install sudo and give this user the right to use it" >&2
        exit 1
    fi
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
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
    need_root "installing them"
    # apt has one lock for the machine: wait for another install to end rather than fail.
    local wait=(-o DPkg::Lock::Timeout=900)
    as_root apt-get "${wait[@]}" update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
