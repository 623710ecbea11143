#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs openAIP's OpenAir parser into PREFIX for the reader tests, once per version.
# Usage: install_openair_parser.sh PREFIX VERSION. Exit 77 (skipped) when npm is missing.
set -euo pipefail
prefix="$1"
version="$2"
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    echo "npm or node is not installed: the strict OpenAir reader tests are skipped"
    exit 77
fi
installed="$prefix/node_modules/@openaip/openair-parser/package.json"
if [ -f "$installed" ] && node -e "process.exit(require('$installed').version === '$version' ? 0 : 1)"; then
    echo "@openaip/openair-parser $version is installed in $prefix"
    exit 0
fi
npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error "@openaip/openair-parser@$version"
