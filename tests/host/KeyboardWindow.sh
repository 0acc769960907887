#!/usr/bin/env bash
# Plays a battle in a real window under Xvfb with the keyboard alone: the
# arrow key drags the plane across the screen, P pauses the battle. The keys
# reach the window as a player's would, through the X server.
# Usage: KeyboardWindow.sh GAME OUTDIR. Exit 77 (skipped) without Xvfb or xdotool.
set -uo pipefail
game="$1"
out="$2"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: needs Xvfb and xdotool (scripts/setup installs them)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
trace="$out/trace.jsonl"

xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "last trace line: $(tail -1 "$trace" 2>/dev/null)"
  echo "game output:"; cat "$out/game.log"
  exit 1
}
# Waits up to $2 seconds for the newest trace line to match $1.
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    tail -1 "$trace" 2>/dev/null | grep -q "$1" && return 0
    sleep 0.1
  done
  return 1
}
hero_x() { tail -1 "$trace" | sed -E 's/.*"hero":\{"x":([-0-9.]+).*/\1/'; }

# Xvfb picks a free display and tells its number through file descriptor 3.
Xvfb -displayfd 3 -screen 0 800x900x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start: $(cat "$out/xvfb.log")"
export DISPLAY=":$(head -1 "$out/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$game" --battle 0 --skip-help --seed 5 --save-dir "$out/save" --trace "$trace" --trace-every 5 \
  --frames 100000 >"$out/game.log" 2>&1 &
game_pid=$!
wait_for '"gameStatus":2' 60 || fail "the battle never started"
window="$(xdotool search --sync --name '^Wingstorm$' | head -1)"
[ -n "$window" ] || fail "no window named Wingstorm"
xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard"

start_x="$(hero_x)"
xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.3
end_x="$(hero_x)"
awk -v a="$start_x" -v b="$end_x" 'BEGIN { exit !(b > a + 100) }' ||
  fail "holding the right arrow moved the plane from x $start_x to $end_x"

xdotool key p
wait_for '"gameStatus":3' 10 || fail "P did not pause the battle"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "keyboard play in a window: plane x $start_x -> $end_x, paused with P"
