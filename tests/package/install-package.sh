#!/usr/bin/env bash
# Builds the Debian packages with scripts/package, installs them with dpkg
# into a scratch root of their own (never the machine's), checks the
# installed game as a desktop sees it and plays it from there (see
# check-installed.sh), then purges them and checks that nothing is left.
# Usage: install-package.sh [OUTDIR]   (default build/package)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build/package}"
fail() { echo "install-package: $*" >&2; exit 1; }

"$root/scripts/package" "$out"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
game_deb="$(ls "$out"/wingstorm_"$version"_*.deb)"
data_deb="$(ls "$out"/wingstorm-data_"$version"_all.deb)"

# An empty dpkg database in the scratch root; the libraries the game needs
# are the machine's, so dependencies are not looked for in there.
scratch="$out/root"
rm -rf "$scratch"
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/var/lib/dpkg/triggers"
touch "$scratch/var/lib/dpkg/status" "$scratch/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$scratch" --log="$out/dpkg.log" --force-depends --force-not-root --force-script-chrootless)
"${dpkg_root[@]}" -i "$data_deb" "$game_deb" >"$out/dpkg-install.txt" 2>&1 ||
  { cat "$out/dpkg-install.txt" >&2; fail "dpkg -i failed"; }
"${dpkg_root[@]}" -s wingstorm | grep -q '^Status: install ok installed' || fail "wingstorm is not installed"

checks="$out/checks"
rm -rf "$checks"
mkdir -p "$checks"
"$here/check-installed.sh" "$scratch/usr" games "$version" "$checks"

"${dpkg_root[@]}" --purge wingstorm wingstorm-data >"$out/dpkg-purge.txt" 2>&1 ||
  { cat "$out/dpkg-purge.txt" >&2; fail "dpkg --purge failed"; }
left="$(cd "$scratch" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)"
[ -z "$left" ] || fail "left behind after the purge: $left"
empty_dirs="$(cd "$scratch" && find . -path ./var -prune -o -type d ! -name . -print)"
[ -z "$empty_dirs" ] || fail "folders left behind after the purge: $empty_dirs"
rm -rf "$scratch" "$checks"
echo "install-package: $(basename "$game_deb") and $(basename "$data_deb") install, play and purge cleanly"
