#!/usr/bin/env bash
# Our maths functions, and the C library's lrand48, give the same bits in the
# browser build as natively: the digests of their results, built with
# Emscripten at several optimisation levels and run by node, equal the native
# program's. Skipped (77) where Emscripten or node is not installed.
# Usage: MathsInBrowser.sh NATIVE_DIGEST_PROGRAM SOURCE_DIR OUT_DIR
set -euo pipefail
native="$1" src="$2" out="$3"
if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then
  echo "maths in the browser: no emcc or node here; skipped"
  exit 77
fi
mkdir -p "$out"
want="$("$native")"
# Debian's emcc runs its JavaScript optimiser with node, which finds acorn there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
status=0
for level in -O0 -O2 -Os; do
  emcc -std=c++17 "$level" -ffp-contract=off -sSINGLE_FILE=1 -Wno-c++17-extensions \
    -I"$src/engine/include" -I"$src/tests" \
    "$src/engine/src/base/Maths.cpp" "$src/tests/engine/base/MathsDigest.cpp" "$src/tools/maths/digest_main.cpp" \
    -o "$out/maths_digest$level.js"
  got="$(node "$out/maths_digest$level.js")"
  if [ "$got" = "$want" ]; then
    echo "maths in the browser ($level): $(tr '\n' ' ' <<<"$got")as natively"
  else
    echo "maths in the browser ($level): $(tr '\n' ' ' <<<"$got")but natively $(tr '\n' ' ' <<<"$want")"
    status=1
  fi
done
exit "$status"
