#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs npm's igc-parser into PREFIX for the flight-log reader's peer tests, once per
# version. Usage: install_igc_parser.sh PREFIX VERSION. Exit 77 (skipped) when npm is missing.
set -euo pipefail
prefix="$1"
version="$2"
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    echo "npm or node is not installed: the igc-parser peer tests are skipped"
    exit 77
fi
installed="$prefix/node_modules/igc-parser/package.json"
if [ -f "$installed" ] && node -e "process.exit(require('$installed').version === '$version' ? 0 : 1)"; then
    echo "igc-parser $version is installed in $prefix"
    exit 0
fi
npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error "igc-parser@$version"
