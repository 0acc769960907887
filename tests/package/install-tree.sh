#!/usr/bin/env bash
# `cmake --install` of a built tree into a scratch prefix lays out a whole
# desktop game (see check-installed.sh), which plays from there.
# Usage: install-tree.sh BUILD_DIR VERSION OUT
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" version="$2" out="$3"
rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$out/usr" >"$out/install.txt"
"$here/check-installed.sh" "$out/usr" bin "$version" "$out"
