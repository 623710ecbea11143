#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a peer reader from npm into PREFIX for the reader tests, once per version.
# Usage: install_npm_peer.sh PREFIX PACKAGE VERSION REASON_FILE WHAT
#   REASON_FILE  where the reason goes when the package cannot be installed, for the tests
#                that needed it to say why they skip
#   WHAT         the tests that need it, for the messages ("the strict OpenAir reader tests")
# Exit 77 (skipped) when npm is missing or cannot reach its registry.
set -euo pipefail
prefix="$1"
package="$2"
version="$3"
reason_file="$4"
what="$5"
mkdir -p "$prefix"
rm -f "$reason_file"
skip() {
    echo "$1: $what are skipped" | tee "$reason_file"
    exit 77
}
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    skip "npm or node is not installed"
fi
installed="$prefix/node_modules/$package/package.json"
if [ -f "$installed" ] && node -e "process.exit(require('$installed').version === '$version' ? 0 : 1)"; then
    echo "$package $version is installed in $prefix"
    exit 0
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A registry that answers does so within a minute; one that is not there is not waited on long.
if npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error --fetch-timeout=60000 --fetch-retries=1 \
        "$package@$version" >"$log" 2>&1; then
    cat "$log"
    exit 0
fi
cat "$log"
. "$(dirname "$0")/../../scripts/lib/npm.sh"
if reason="$(npm_unreachable "$log")"; then
    skip "$reason"
fi
echo "npm could not install $package $version (above)" >&2
exit 1
