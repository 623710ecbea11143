#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs openAIP's OpenAir parser into PREFIX for the reader tests, once per version.
# Usage: install_openair_parser.sh PREFIX VERSION
# Exit 77 (skipped) when npm is missing or cannot reach its registry; the reason is then in
# PREFIX/not-installed.txt too, where the tests that needed the parser find it.
set -euo pipefail
prefix="$1"
version="$2"
reason_file="$prefix/not-installed.txt"
mkdir -p "$prefix"
rm -f "$reason_file"
skip() {
    echo "$1: the strict OpenAir reader tests are skipped" | tee "$reason_file"
    exit 77
}
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    skip "npm or node is not installed"
fi
installed="$prefix/node_modules/@openaip/openair-parser/package.json"
if [ -f "$installed" ] && node -e "process.exit(require('$installed').version === '$version' ? 0 : 1)"; then
    echo "@openaip/openair-parser $version is installed in $prefix"
    exit 0
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A registry that answers does so within a minute; one that is not there is not waited on long.
if npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error --fetch-timeout=60000 --fetch-retries=1 \
        "@openaip/openair-parser@$version" >"$log" 2>&1; then
    cat "$log"
    exit 0
fi
cat "$log"
. "$(dirname "$0")/../../scripts/lib/npm.sh"
if reason="$(npm_unreachable "$log")"; then
    skip "$reason"
fi
echo "npm could not install @openaip/openair-parser $version (above)" >&2
exit 1
