#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds text_writers_print.cpp and the JSON and XML writers with emscripten (whose libc++
# has no std::to_chars for doubles, so the numbers take the {fmt} path), runs it with Node.js
# and compares its output with the native build's. Skipped (77) without em++ or node:
# `scripts/setup emscripten` installs both.
# Usage: text_writers_wasm.sh NATIVE_PRINT SOURCE_DIR FMT_INCLUDE_DIR WORK_DIR
set -euo pipefail
native="$1" source="$2" fmt_include="$3" work="$4"
if ! command -v em++ >/dev/null || ! command -v node >/dev/null; then
    echo "em++ or node not found: skipped (scripts/setup emscripten installs them)"
    exit 77
fi
mkdir -p "$work/include"
ln -sfn "$fmt_include/fmt" "$work/include/fmt"  # {fmt} alone, not the host's other headers
# Debian's emscripten finds its JavaScript tools (acorn) among Debian's Node.js modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
em++ -std=c++20 -O2 -Wall -Wextra -I"$source" -I"$work/include" \
    "$source/tests/export/text_writers_print.cpp" \
    "$source/export/json_number.cpp" "$source/export/json_writer.cpp" "$source/export/xml_writer.cpp" \
    -o "$work/text_writers_print.js"
# Node.js 18 and later fetch the .wasm with their own fetch(), which this emscripten's loader
# does not expect; without it the loader reads the file.
node_options=()
if node --no-experimental-fetch -e '' 2>/dev/null; then node_options+=(--no-experimental-fetch); fi
node "${node_options[@]}" "$work/text_writers_print.js" >"$work/wasm.txt"
"$native" >"$work/native.txt"
if [ "$(head -n 1 "$work/wasm.txt")" != "numbers by {fmt}" ]; then
    echo "the WebAssembly build did not take the {fmt} path: $(head -n 1 "$work/wasm.txt")"
    exit 1
fi
if ! diff <(tail -n +2 "$work/native.txt") <(tail -n +2 "$work/wasm.txt"); then
    echo "the WebAssembly build ($(head -n 1 "$work/wasm.txt")) writes other bytes than the native one ($(head -n 1 "$work/native.txt"))"
    exit 1
fi
echo "same output: $(head -n 1 "$work/native.txt") natively, $(head -n 1 "$work/wasm.txt") in WebAssembly"
