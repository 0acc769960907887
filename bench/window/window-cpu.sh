#!/usr/bin/env bash
# CPU per displayed pixel-frame in a real window, side by side under one Xvfb
# display with no GPU: Wingstorm's battle on the renderer the game picks (our
# rasteriser) and on SDL's software renderer (SDL_RENDER_DRIVER=software),
# then the Debian peer games powermanga and chromium-bsu, which are only run.
#
# For each program: start it, wait WARMUP seconds (a game is started with
# Return in the peers), then over MEASURE seconds count the CPU time of the
# program and of the X server (from /proc: the server's copy of every frame
# is part of the cost) and the frames it showed (present-counter.c, loaded
# with LD_PRELOAD, counts SDL's present calls). The figure is
#   CPU seconds / (frames shown * window pixels),
# with CPU seconds per minute, frames per second and peak memory beside it.
#
# Usage: bench/window/window-cpu.sh [BUILD_DIR]   (default: build)
# Environment: WARMUP (default 8), MEASURE (default 30) seconds.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
warmup="${WARMUP:-8}"
measure="${MEASURE:-30}"
game="$build/bin/wingstorm"
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs the rest)"; exit 1; }
done
[ -x "$game" ] || { echo "no game at $game: build first"; exit 1; }

work="$(mktemp -d)"
xvfb_pid="" prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/present-counter.so" "$root/bench/window/present-counter.c" -ldl || exit 1

# Xvfb picks a free display and names it on file descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

ticks="$(getconf CLK_TCK)"
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
frames_shown() { od -An -t u8 "$work/frames" 2>/dev/null | tr -d ' ' || echo 0; }
# Width x height of the program's largest visible window.
window_size() {
  local best=0 size=""
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    local g
    g="$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')"
    [ -n "$g" ] || continue
    local area=$(( ${g%x*} * ${g#*x} ))
    if [ "$area" -gt "$best" ]; then best=$area; size=$g; fi
  done
  echo "$size"
}

printf '%-40s %8s %5s %14s %9s %6s %6s %7s\n' "program" "window" "fps" "ns/pixel-frame" "CPU s/min" "own %" "X %" "peak MB"
measure_one() {
  local name="$1" start_key="$2"
  shift 2
  # The loader ignores LD_PRELOAD for set-group-id programs (powermanga, for
  # its score file): such a program runs from a plain copy.
  if [ -g "$1" ] || [ -u "$1" ]; then
    cp "$1" "$work/$(basename "$1")"
    set -- "$work/$(basename "$1")" "${@:2}"
  fi
  rm -f "$work/frames"
  env PRESENT_COUNTER_FILE="$work/frames" LD_PRELOAD="$work/present-counter.so" "$@" >"$work/prog.log" 2>&1 &
  prog_pid=$!
  sleep 3
  if [ -n "$start_key" ]; then
    for w in $(xdotool search --onlyvisible --pid "$prog_pid" 2>/dev/null); do xdotool key --window "$w" "$start_key"; done
  fi
  sleep $((warmup > 3 ? warmup - 3 : 0))
  local size c0 x0 f0 t0 c1 x1 f1 t1 peak
  size="$(window_size "$prog_pid")"
  c0=$(cpu_ticks "$prog_pid"); x0=$(cpu_ticks "$xvfb_pid"); f0=$(frames_shown); t0=$(date +%s.%N)
  sleep "$measure"
  c1=$(cpu_ticks "$prog_pid"); x1=$(cpu_ticks "$xvfb_pid"); f1=$(frames_shown); t1=$(date +%s.%N)
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$prog_pid/status" 2>/dev/null)
  kill "$prog_pid" 2>/dev/null
  wait "$prog_pid" 2>/dev/null
  prog_pid=""
  awk -v name="$name" -v size="$size" -v own=$((c1 - c0)) -v x=$((x1 - x0)) -v hz="$ticks" -v f=$((f1 - f0)) \
      -v t0="$t0" -v t1="$t1" -v peak="${peak:-0}" 'BEGIN {
    split(size, wh, "x"); pixels = wh[1] * wh[2]; secs = t1 - t0; cpu = (own + x) / hz
    fps = secs > 0 ? f / secs : 0
    ns = (f > 0 && pixels > 0) ? cpu / (f * pixels) * 1e9 : 0
    printf "%-40s %8s %5.1f %14.2f %9.1f %6.1f %6.1f %7.1f\n", name, size, fps, ns, cpu / secs * 60,
           own / hz / secs * 100, x / hz / secs * 100, peak / 1024 }'
}

play=(--battle 2 --skip-help --mute --seed 1 --save-dir "$work")
measure_one "Wingstorm (renderer the game picks)" "" "$game" "${play[@]}"
measure_one "Wingstorm (SDL_RENDER_DRIVER=software)" "" env SDL_RENDER_DRIVER=software "$game" "${play[@]}"
if [ -x /usr/games/powermanga ]; then
  measure_one "powermanga" Return /usr/games/powermanga --window --nosound
else
  echo "powermanga: not installed (apt-get install powermanga)"
fi
if [ -x /usr/games/chromium-bsu ]; then
  measure_one "chromium-bsu" Return /usr/games/chromium-bsu -w -na
else
  echo "chromium-bsu: not installed (apt-get install chromium-bsu)"
fi
