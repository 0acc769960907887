#!/usr/bin/env bash
# Checks a game installed under ROOT/usr-like PREFIX as a desktop sees it:
# the menu entry validates and names a program and an icon that are there,
# the icon is at every theme size and scalable, the AppStream data
# validates, the man page reads without a warning and names every option,
# and the installed game plays a few hundred frames headless from there,
# keeping its save under $XDG_DATA_HOME/wingstorm (~/.local/share without it).
# Usage: check-installed.sh PREFIX BINDIR VERSION SCRATCH
set -euo pipefail
prefix="$1" bindir="$2" version="$3" scratch="$4"
share="$prefix/share"
fail() { echo "check-installed: $*" >&2; exit 1; }

desktop="$share/applications/wingstorm.desktop"
[ -f "$desktop" ] || fail "no menu entry $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
game="$prefix/$bindir/$exec_name"
[ -x "$game" ] || fail "the entry starts $exec_name, which is not at $game"
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon $png"
  # The PNG header's width and height (big-endian words at bytes 16 and 20).
  dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')"
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
done
svg="$share/icons/hicolor/scalable/apps/$icon_name.svg"
grep -q '<svg' "$svg" || fail "no scalable icon"
# Scalable means shapes: no picture of pixels inside.
if grep -q '<image' "$svg"; then fail "$svg holds a raster image"; fi

metainfo="$(ls "$share"/metainfo/*.metainfo.xml)"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.txt" 2>&1 ||
  { cat "$scratch/appstream.txt" >&2; fail "appstreamcli rejects $metainfo"; }
grep -q "<launchable type=\"desktop-id\">wingstorm.desktop</launchable>" "$metainfo" || fail "metainfo launches no wingstorm.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

man="$(ls "$share"/man/man6/wingstorm.6*)"
mandoc -T lint -W warning "$man" || fail "mandoc finds faults in $man"
MANWIDTH=80 man -l "$man" >"$scratch/man.txt" 2>"$scratch/man-errors.txt"
[ ! -s "$scratch/man-errors.txt" ] || { cat "$scratch/man-errors.txt" >&2; fail "man -l warns"; }
for option in $("$game" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  grep -q -- "$option" "$scratch/man.txt" || fail "the man page lacks $option"
done
for section in CONTROLS FILES "EXIT STATUS"; do
  grep -q "^$section" "$scratch/man.txt" || fail "the man page has no $section"
done

line="$("$game" --version)"
case "$line" in "Wingstorm $version (build "*")") ;; *) fail "--version printed \"$line\"" ;; esac

# Played from the installed place with a home of its own: no --resources.
home="$scratch/home"
rm -rf "$home" "$scratch/xdg"
mkdir -p "$home"
(cd "$scratch" && env -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   "$game" --headless --frames 300 --seed 5 --screenshot "$scratch/installed.png" >"$scratch/run.txt" 2>&1) ||
  { cat "$scratch/run.txt" >&2; fail "the installed game did not run"; }
[ -s "$scratch/installed.png" ] || fail "the installed game wrote no screenshot"
# A file missing from the installed data shows as a log line.
if grep -v '^screenshot: ' "$scratch/run.txt" >&2; then fail "the installed game logged the lines above"; fi
[ -f "$home/.local/share/wingstorm/save.db" ] || fail "no save under ~/.local/share/wingstorm"
(cd "$scratch" && HOME="$home" XDG_DATA_HOME="$scratch/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   "$game" --no-render --frames 60 >/dev/null 2>&1) || fail "the installed game did not run with XDG_DATA_HOME"
[ -f "$scratch/xdg/wingstorm/save.db" ] || fail "no save under \$XDG_DATA_HOME/wingstorm"
echo "check-installed: $prefix is whole; the game played from $prefix/$bindir"
