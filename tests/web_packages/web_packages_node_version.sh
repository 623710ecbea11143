#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every package in LOCKFILE accepts Debian 12's Node.js: the newest nodejs that apt
# knows from Debian 12 (bookworm, its updates and security updates), or 18.20.4 where apt
# knows none. The ranges are read by Debian's node-semver (npm's own semver).
# Usage: web_packages_node_version.sh LOCKFILE
set -euo pipefail
lock="$1"
semver=/usr/share/nodejs/semver
if ! command -v node >/dev/null; then
    echo "skipped: node is not installed"
    exit 77
fi
if [ ! -f "$semver/package.json" ]; then
    echo "skipped: Debian's node-semver is not installed (scripts/setup installs it)"
    exit 77
fi

# apt-cache madison: "nodejs | 18.20.4+dfsg-1~deb12u3 | http://deb.debian.org/debian-security
# bookworm-security/main amd64 Packages", the newest first; the upstream version is what
# comes before "+dfsg", "~" or the Debian revision.
debian="$(apt-cache madison nodejs 2>/dev/null |
    awk -F' [|] ' '$3 ~ / bookworm(-updates|-security)?\// { print $2; exit }' || true)"
if [ -n "$debian" ]; then
    version="$(sed -E 's/^[0-9]+://; s/[-+~].*$//' <<<"$debian")"
    echo "Debian 12's nodejs, as apt knows it: $debian (Node.js $version)"
else
    version=18.20.4
    echo "apt knows no nodejs of Debian 12 (bookworm) here: checking against Node.js $version, Debian 12's at the time of writing"
fi

# Debian's Node.js modules find each other (lru-cache) in /usr/share/nodejs; a Node.js from
# elsewhere is told where that is.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
exec node - "$semver" "$lock" "$version" <<'JS'
const fs = require("node:fs");
const [semverPath, lockPath, version] = process.argv.slice(2);
const semver = require(semverPath);
const lock = JSON.parse(fs.readFileSync(lockPath, "utf8"));
const refused = [];
let checked = 0;
for (const [where, entry] of Object.entries(lock.packages || {})) {
  const name = where === "" ? "the project itself" : `${where.replace(/^.*node_modules\//, "")} ${entry.version}`;
  // "engines" is an object in today's packages; a few old ones give a list of texts.
  const range = Array.isArray(entry.engines) ? null : entry.engines && entry.engines.node;
  checked += 1;
  if (range && !semver.satisfies(version, range)) {
    refused.push(`${name} asks for Node.js "${range}"`);
  }
}
if (checked === 0) {
  console.error(`${lockPath} names no packages`);
  process.exit(1);
}
if (refused.length) {
  console.error(`Node.js ${version}, Debian 12's, is refused by:\n  ${refused.join("\n  ")}`);
  console.error("Pin the newest version of each that accepts it (npm view PACKAGE engines).");
  process.exit(1);
}
console.log(`all ${checked} entries of ${lockPath} accept Node.js ${version}`);
JS
