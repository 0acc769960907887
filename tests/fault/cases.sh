#!/usr/bin/env bash
# The fault-injection suite: the game run the way an unlucky user or an
# attacker would run it. Usage: cases.sh CASE, with GAME (the game binary),
# TOOL (fault_tool), RESOURCES (the generated resource folder), SOURCE (the
# source tree) and OUT (a scratch folder for this case) set, as CTest does.
#
# Every case checks that the game neither crashes nor hangs, exits 0 (2 for
# unusable options), logs what it skipped, and never loses the stored record.
set -euo pipefail
: "${GAME:?}" "${TOOL:?}" "${RESOURCES:?}" "${SOURCE:?}" "${OUT:?}"
case_name="${1:?case name}"
rm -rf "$OUT"
mkdir -p "$OUT"

# Longest a run may take before it counts as a hang (sanitizer builds are slow).
hang_limit=180
# A record with coins, scores and a gift date, and the same after a run with
# --skip-help (which sets the tutorial flag, the last field). Its gift streak
# is 0, so the menu's daily-gift check leaves it alone on any date.
record="777;0;1;1;500;300;0;0;0;0;0;0;0;2026;12;20;1;0;0"
record_after="777;0;1;1;500;300;0;0;0;0;0;0;0;2026;12;20;1;0;1"
# Frames enough for the menu to show, and for a battle to get going.
menu_frames=240
battle_frames=900
forever=1000000000

fail() {
  echo "FAIL ($case_name): $*" >&2
  if [ -f "$OUT/log" ]; then tail -n 40 "$OUT/log" | sed 's/^/  | /' >&2; fi
  exit 1
}

# Runs the game to its end, bounded in time: exit code in $rc, output in $OUT/log.
play() {
  set +e
  timeout -s KILL "$hang_limit" "$GAME" "$@" >"$OUT/log" 2>&1
  rc=$?
  set -e
  [ "$rc" -ne 137 ] || fail "the game hung (killed after ${hang_limit}s): $*"
  [ "$rc" -lt 128 ] || fail "the game died of signal $((rc - 128)): $*"
}

# The same in the background, for cases that signal or lock while it runs.
start_game() {
  "$GAME" "$@" >"$OUT/log" 2>&1 &
  pid=$!
}
alive() {
  local state
  state="$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
finish_game() {
  local ticks=0
  while alive "$pid"; do
    sleep 0.05
    ticks=$((ticks + 1))
    if [ "$ticks" -ge $((hang_limit * 20)) ]; then
      kill -KILL "$pid"
      fail "the game hung (killed after ${hang_limit}s)"
    fi
  done
  set +e
  wait "$pid"
  rc=$?
  set -e
  [ "$rc" -lt 128 ] || fail "the game died of signal $((rc - 128))"
}
# Waits until the game has its save database open; by then it handles signals.
wait_for_store() {
  local i
  for i in $(seq 1 400); do
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q 'save\.db$'; then return 0; fi
    alive "$pid" || fail "the game ended before it opened its save database"
    sleep 0.05
  done
  fail "the game never opened its save database"
}

expect_exit() { [ "$rc" -eq "$1" ] || fail "exit $rc, expected $1"; }
expect_log() { grep -qF -- "$1" "$OUT/log" || fail "no log line with \"$1\""; }
expect_no_log() { ! grep -qF -- "$1" "$OUT/log" || fail "unexpected log line with \"$1\""; }

# A copy of the resources whose files can be damaged one by one: links to the
# generated files until one is replaced.
make_resources() {
  res="$OUT/res"
  cp -as "$RESOURCES" "$res"
}
# Standard input becomes the file, in place of the link.
replace() {
  rm -f "$1"
  cat >"$1"
}
half_of() { head -c "$(($(stat -L -c %s "$1") / 2))" "$1"; }

stored() { sqlite3 "$1" "SELECT value FROM data WHERE key='gameArchive';" 2>&1 || true; }
store() {
  mkdir -p "$(dirname "$1")"
  sqlite3 "$1" "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);
                REPLACE INTO data VALUES('gameArchive','$2');"
}
expect_record() {
  local got
  got="$(stored "$1")"
  [ "$got" = "$2" ] || fail "stored record \"$got\", expected \"$2\""
}
expect_intact() {
  local check
  check="$(sqlite3 "$1" 'PRAGMA integrity_check;')"
  [ "$check" = ok ] || fail "integrity_check of $1: $check"
}
# Another program holds the save database for $2 ms; returns once it has it.
lock_store() {
  "$TOOL" lock "$1" "$2" >"$OUT/lock" 2>&1 &
  locker=$!
  local i
  for i in $(seq 1 600); do
    grep -q locked "$OUT/lock" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the lock was never taken: $(cat "$OUT/lock")"
}

# ---- damaged resources

case_frame_string_stray_sign() {
  make_resources
  # The first frame of the menu atlas gets a rect starting "{{-,".
  sed '0,/<string>{{[^,]*,/s//<string>{{-,/' "$RESOURCES/menu/menu0.plist" | replace "$res/menu/menu0.plist"
  grep -qF '{{-,' "$res/menu/menu0.plist" || fail "the atlas was not damaged"
  play --no-render --frames "$menu_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "is malformed, skipped"
}

case_particle_counts() {
  # The battle's first effects come from p0: each damaged count in turn.
  local value expected
  for value in '<integer>-1</integer>' '<integer>4294967295</integer>' '<real>nan</real>' '<real>1e10</real>'; do
    rm -rf "$OUT/res"
    make_resources
    sed '/<key>maxParticles<\/key>/{n;s|<[a-z]*>[^<]*</[a-z]*>|'"$value"'|}' "$RESOURCES/particle/p0.plist" |
      sed '/<key>emitterType<\/key>/{n;s|<[a-z]*>[^<]*</[a-z]*>|<real>nan</real>|}' | replace "$res/particle/p0.plist"
    play --no-render --battle 0 --skip-help --frames "$battle_frames" --resources "$res" --save-dir "$OUT/save"
    expect_exit 0
    case "$value" in
      *-1* | *nan*) expected="is not a count, read as 0" ;;
      *) expected="is too many, clamped to 2000" ;;
    esac
    expect_log "particle/p0.plist: maxParticles"
    expect_log "$expected"
  done
}

case_png_decoder_hang() {
  make_resources
  replace "$res/menu/menu0.png" <"$SOURCE/tests/engine/render/fixtures/png-decoder-hang.png"
  play --headless --frames "$menu_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "menu0.png"
}

case_missing_and_truncated_atlas_plists() {
  make_resources
  rm "$res/menu/menu0.plist"
  half_of "$RESOURCES/gameIng/gameIng0.plist" | replace "$res/gameIng/gameIng0.plist"
  replace "$res/bullet/gameBullet00.plist" </dev/null
  play --no-render --battle 0 --skip-help --frames "$battle_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "menu0.plist"
  expect_log "gameIng0.plist"
  expect_log "gameBullet00.plist"
}

case_damaged_textures() {
  make_resources
  half_of "$RESOURCES/menu/menu0.png" | replace "$res/menu/menu0.png"
  replace "$res/gameIng/gameIng0.png" </dev/null
  echo "this is not an image" | replace "$res/map/m0.jpg"
  half_of "$RESOURCES/bullet/gameBullet01.jpg" | replace "$res/bullet/gameBullet01.jpg"
  play --headless --battle 0 --skip-help --frames "$battle_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  local name
  for name in menu0.png gameIng0.png m0.jpg gameBullet01.jpg; do expect_log "$name"; done
}

case_missing_text_table() {
  make_resources
  rm "$res/showData.xml"
  play --no-render --battle 0 --skip-help --frames "$battle_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "showData.xml"
}

case_truncated_layouts() {
  make_resources
  local f read=0 total=0
  for f in "$RESOURCES"/*/*.ExportJson; do half_of "$f" | replace "$res/${f#"$RESOURCES"/}"; done
  play --headless --battle 0 --skip-help --frames "$battle_frames" --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  # Each layout a screen of this run read must have been reported as broken.
  for f in "$res"/*/*.ExportJson; do
    total=$((total + 1))
    if grep -qF "$(basename "$f")" "$OUT/log"; then
      read=$((read + 1))
      grep -qF "$(basename "$f")\": not valid JSON" "$OUT/log" || fail "$(basename "$f") was read but not reported"
    fi
  done
  [ "$read" -gt 0 ] || fail "no screen of this run read a layout"
  echo "truncated layouts: $read of $total were read by this run's screens, each reported"
}

# ---- options

case_screenshot_percent() {
  # %s and %n were handed to printf as a format: a crash, or a write to memory.
  play --headless --frames 3 --screenshot "$OUT/shot-%s%n%x-%d.png" --save-dir "$OUT/save"
  expect_exit 0
  [ -f "$OUT/shot-%s%n%x-2.png" ] || fail "no screenshot named \"shot-%s%n%x-2.png\": $(ls "$OUT")"
}

# ---- the save record

# An X server of our own for the window runs; empty DISPLAY when there is none.
start_xvfb() {
  display=""
  command -v Xvfb >/dev/null || return 0
  Xvfb -displayfd 3 -screen 0 800x900x24 -nolisten tcp 3>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
  xvfb=$!
  local i
  for i in $(seq 1 100); do [ -s "$OUT/display" ] && break; sleep 0.1; done
  [ -s "$OUT/display" ] && display=":$(head -1 "$OUT/display")"
}
stop_xvfb() { [ -z "${xvfb:-}" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }; }

case_signals() {
  # Every polite end (a kill, Ctrl-C, the terminal or session closing) saves
  # the record and exits 0, headless, drawing nothing, and in a window.
  local mode sig save
  start_xvfb
  trap stop_xvfb EXIT
  for mode in --headless --no-render --window; do
    for sig in TERM INT HUP; do
      save="$OUT/save$mode-$sig"
      store "$save/save.db" "$record"
      if [ "$mode" = --window ]; then
        local driver=x11
        [ -n "$display" ] || { driver=dummy; echo "no Xvfb: the window runs use SDL's dummy display"; }
        DISPLAY="$display" SDL_VIDEODRIVER="$driver" start_game --frames "$forever" --skip-help --save-dir "$save"
      else
        start_game "$mode" --frames "$forever" --skip-help --save-dir "$save"
      fi
      wait_for_store
      sleep 0.3
      kill -"$sig" "$pid"
      finish_game
      expect_exit 0
      expect_log "SIG$sig, saving and leaving"
      expect_record "$save/save.db" "$record_after"
    done
  done
}

case_unwritable_save_folder() {
  echo "a file, not a folder" >"$OUT/file"
  play --no-render --frames 120 --skip-help --save-dir "$OUT/file/save"
  expect_exit 0
  expect_log "unable to open database file"
  if [ "$(id -u)" -ne 0 ]; then
    store "$OUT/readonly/save.db" "$record"
    chmod 500 "$OUT/readonly"
    chmod 400 "$OUT/readonly/save.db"
    play --no-render --frames 120 --skip-help --save-dir "$OUT/readonly"
    chmod 700 "$OUT/readonly"
    chmod 600 "$OUT/readonly/save.db"
    expect_exit 0
    expect_record "$OUT/readonly/save.db" "$record"
  fi
}

case_random_bytes_save() {
  mkdir -p "$OUT/save"
  "$TOOL" random "$OUT/save/save.db" 65536 7
  cp "$OUT/save/save.db" "$OUT/before"
  play --no-render --battle 0 --skip-help --frames "$battle_frames" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "Error in CREATE TABLE"
  expect_log "the saved record cannot be read"
  cmp -s "$OUT/before" "$OUT/save/save.db" || fail "the damaged save.db was changed"
}

case_junk_record_values() {
  local records=(
    "abc;def;;;"
    "99999999999999999999;-99999999999999999999;x;1;2147483648;-1;-1;-1;-1;-1;-1;-1;99999;99999;99;99;-7;-7;-7"
    "-500;0;1;1;-3;-2;-1;0;0;0;0;0;0;0;0;0;1;0;0"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;"
    "$(printf '1;%.0s' $(seq 1 400))1"
  )
  local r n=0
  for r in "${records[@]}"; do
    n=$((n + 1))
    store "$OUT/save$n/save.db" "$r"
    play --headless --frames "$menu_frames" --save-dir "$OUT/save$n"
    expect_exit 0
    play --no-render --battle 0 --skip-help --frames "$battle_frames" --save-dir "$OUT/save$n"
    expect_exit 0
    expect_intact "$OUT/save$n/save.db"
    [ -n "$(stored "$OUT/save$n/save.db")" ] || fail "the record of \"$r\" is gone"
  done
}

case_locked_at_start() {
  # Shorter than the store's wait: the game waits and reads the record.
  store "$OUT/save/save.db" "$record"
  lock_store "$OUT/save/save.db" 1000
  play --no-render --frames 120 --skip-help --save-dir "$OUT/save"
  wait "$locker"
  expect_exit 0
  expect_no_log "cannot be read"
  expect_record "$OUT/save/save.db" "$record_after"
}

case_locked_past_timeout_at_start() {
  # Longer than the store's waits at start: the run plays on from the
  # defaults, writes nothing over the record, and adds to it once it is free.
  store "$OUT/save/save.db" "$record"
  lock_store "$OUT/save/save.db" 8000
  start_game --no-render --frames "$forever" --skip-help --save-dir "$OUT/save"
  wait "$locker"
  sleep 0.3
  kill -TERM "$pid"
  finish_game
  expect_exit 0
  expect_log "the saved record cannot be read"
  expect_log "the saved record can be read again"
  expect_record "$OUT/save/save.db" "$record_after"
}

case_locked_at_exit() {
  store "$OUT/save/save.db" "$record"
  start_game --no-render --frames "$forever" --skip-help --save-dir "$OUT/save"
  wait_for_store
  lock_store "$OUT/save/save.db" 1500
  kill -TERM "$pid"
  finish_game
  wait "$locker"
  expect_exit 0
  expect_record "$OUT/save/save.db" "$record_after"
}

case_locked_past_timeout_at_exit() {
  # The exit save gives up with a line; the stored record stays as it was.
  store "$OUT/save/save.db" "$record"
  start_game --no-render --frames "$forever" --skip-help --save-dir "$OUT/save"
  wait_for_store
  lock_store "$OUT/save/save.db" 6000
  kill -TERM "$pid"
  finish_game
  wait "$locker"
  expect_exit 0
  expect_log "Error in localStorage.setItem()"
  expect_record "$OUT/save/save.db" "$record"
}

case_kill_during_exit_save() {
  # kill -9 at moments spread over the exit save (and some during play): the
  # database always checks out, and holds the old record or the new one.
  RANDOM=11
  local runs=40 saved=0 kept=0 i before after delay got save="$OUT/save" settle=0.3
  for i in $(seq 1 "$runs"); do
    before="$i;0;1;1;$((i * 10));0;0;0;0;0;0;0;0;0;0;0;1;0;0"
    after="$i;0;1;1;$((i * 10));0;0;0;0;0;0;0;0;0;0;0;1;0;1"
    store "$save/save.db" "$before"
    start_game --no-render --frames "$forever" --skip-help --save-dir "$save"
    wait_for_store
    if [ $((i % 8)) -eq 0 ]; then
      delay=$((RANDOM % 300))
    else
      # Once the first screen has loaded, the whole shutdown takes about 10 ms
      # (more under the sanitizers or a busy machine).
      sleep "$settle"
      kill -TERM "$pid"
      delay=$((RANDOM % 25))
    fi
    sleep "$(printf '0.%03d' "$delay")"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    expect_intact "$save/save.db"
    got="$(stored "$save/save.db")"
    if [ "$got" = "$before" ]; then kept=$((kept + 1))
    elif [ "$got" = "$after" ]; then saved=$((saved + 1))
    else fail "run $i: the record is \"$got\", neither the old nor the new one"
    fi
  done
  echo "kill -9 around the exit save: $runs runs, $saved saved the new record, $kept kept the old one"
}

# ---- outputs and inputs

case_outputs_over_inputs() {
  # An output naming the save database or a file this run reads, by any
  # name, is refused before anything is written; nothing it names changes.
  local save="$OUT/save" out args
  store "$save/save.db" "$record"
  cp "$save/save.db" "$OUT/db-before"
  printf '10 down 240 400\n20 up 240 400\n' >"$OUT/touches.txt"
  ln -s "$save/save.db" "$OUT/link.db"
  ln "$OUT/touches.txt" "$OUT/hard.txt"
  "$GAME" --no-render --frames 5 --record "$OUT/session.txt" --save-dir "$OUT/other" >/dev/null 2>&1
  cp "$OUT/session.txt" "$OUT/session-before"
  local cases=(
    "--record $save/save.db"
    "--trace $save/save.db"
    "--screenshot $save/save.db"
    "--screenshot $save/save.%d --screenshot-at 1,2 --frames 3 --headless"
    "--trace $OUT/link.db"
    "--record $save/../save/save.db"
    "--trace $OUT/touches.txt --input $OUT/touches.txt"
    "--record $OUT/hard.txt --input $OUT/touches.txt"
    "--trace $OUT/session.txt --replay $OUT/session.txt --save-dir $save"
    "--trace $RESOURCES/showData.xml"
    "--trace $OUT/same.txt --record $OUT/same.txt"
  )
  for args in "${cases[@]}"; do
    # shellcheck disable=SC2086
    play --no-render --frames 5 --save-dir "$save" $args
    expect_exit 2
    out="${args%% *}"
    expect_log "$out"
    cmp -s "$OUT/db-before" "$save/save.db" || fail "$args: the save database changed"
    expect_record "$save/save.db" "$record"
    cmp -s "$OUT/session-before" "$OUT/session.txt" || fail "$args: the replay changed"
    [ "$(cat "$OUT/touches.txt")" = "$(printf '10 down 240 400\n20 up 240 400')" ] || fail "$args: the script changed"
  done
  [ ! -e "$OUT/same.txt" ] || fail "an output was written before the clash was found"
}

case_full_disk() {
  # Every write of a recording, trace and screenshot is checked.
  local option
  for option in --record --trace --screenshot; do
    play --headless --frames 30 --skip-help --save-dir "$OUT/save" "$option" /dev/full
    expect_exit 1
    expect_log "$option"
    expect_log "No space left on device"
  done
  [ -n "$(stored "$OUT/save/save.db")" ] || fail "the record was not saved"
}

case_killed_recording() {
  # A recording killed mid-run never takes its name: what it holds is in
  # FILE.partial, which plays (saying it did not finish) up to its last event.
  start_game --no-render --frames "$forever" --autoplay --seed 3 --record "$OUT/session.txt" --save-dir "$OUT/save"
  wait_for_store
  sleep 1
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  [ ! -e "$OUT/session.txt" ] || fail "a killed recording took its finished name"
  [ -s "$OUT/session.txt.partial" ] || fail "no session.txt.partial"
  # Cut inside its last line, as a full disk would leave it.
  head -c "$(($(stat -c %s "$OUT/session.txt.partial") - 3))" "$OUT/session.txt.partial" >"$OUT/cut.txt"
  play --no-render --frames 10 --replay "$OUT/cut.txt"
  expect_exit 0
  expect_log "ends inside a line"
  expect_log "has no end line"
  # A finished recording has its own name and no partial file.
  play --no-render --frames 30 --record "$OUT/done.txt" --save-dir "$OUT/save"
  expect_exit 0
  [ -s "$OUT/done.txt" ] && [ ! -e "$OUT/done.txt.partial" ] || fail "the finished recording is not in place"
  tail -1 "$OUT/done.txt" | grep -qx "end 30" || fail "the finished recording lacks its end line"
}

case_unreadable_inputs() {
  # A folder or an endless device is no script and no replay; huge files
  # stop at the limits. Each is refused before the game starts.
  local option path
  for option in --input --replay; do
    for path in "$OUT" /dev/zero; do
      play --no-render --frames 5 --save-dir "$OUT/save" "$option" "$path"
      expect_exit 2
      expect_log "$option"
    done
  done
  # Ten million events would take a gigabyte: the reader stops at its limit.
  { printf 'wingstorm-replay 1\nbuild x\nseed 1\nsave none\n'; awk 'BEGIN { for (i = 0; i <= 1000000; i++) print "0 background" }'; } >"$OUT/huge.txt"
  play --no-render --frames 5 --replay "$OUT/huge.txt"
  expect_exit 2
  expect_log "more than 1000000 events"
  awk 'BEGIN { for (i = 0; i <= 1000000; i++) print "0 move 1 2" }' >"$OUT/touches.txt"
  play --no-render --frames 5 --input "$OUT/touches.txt" --save-dir "$OUT/save"
  expect_exit 2
  expect_log "more than 1000000 touches"
}

case_out_of_memory() {
  # Under a memory limit the run ends with a message and status 1, never by
  # an uncaught exception. (The sanitizers reserve more address space than
  # any such limit allows.)
  if [ -n "${WS_SANITIZE:-}" ] && [ "$WS_SANITIZE" != OFF ]; then
    echo "skipped under the sanitizers"
    return 0
  fi
  local limit ran_out=0
  for limit in 50000 60000 70000 80000 90000; do
    set +e
    (ulimit -v "$limit"; exec "$GAME" --headless --battle 0 --skip-help --frames 300 --save-dir "$OUT/save") >"$OUT/log" 2>&1
    rc=$?
    set -e
    [ "$rc" -lt 128 ] || fail "with $limit KiB the game died of signal $((rc - 128))"
    # Too little for the loader to map the libraries: the game never ran.
    if grep -q "error while loading shared libraries" "$OUT/log"; then continue; fi
    if [ "$rc" -ne 0 ]; then
      expect_exit 1
      expect_log "out of "
      ran_out=$((ran_out + 1))
    fi
  done
  [ "$ran_out" -gt 0 ] || fail "no limit was low enough to run out of memory"
  echo "out of memory under $ran_out of 5 limits, each with a message and status 1"
}

case_save_removed_while_running() {
  local how
  for how in deleted replaced; do
    rm -rf "$OUT/save"
    store "$OUT/save/save.db" "$record"
    start_game --no-render --frames "$forever" --skip-help --save-dir "$OUT/save"
    wait_for_store
    sleep 0.3
    if [ "$how" = deleted ]; then rm "$OUT/save/save.db"
    else echo "not a database" >"$OUT/save/junk" && mv "$OUT/save/junk" "$OUT/save/save.db"
    fi
    kill -TERM "$pid"
    finish_game
    expect_exit 0
    expect_record "$OUT/save/save.db" "$record_after"
    [ "$(grep -c "save.db was" "$OUT/log")" -eq 1 ] || fail "$how: not said exactly once"
    if [ "$how" = replaced ]; then
      [ "$(cat "$OUT/save/save.db.unreadable")" = "not a database" ] || fail "the file put in its place is lost"
    fi
  done
}

# ---- missing art

case_missing_art() {
  make_resources
  rm -rf "$res/enemy"
  play --no-render --frames 10 --resources "$res" --save-dir "$OUT/save"
  expect_exit 1
  expect_log "lacks art the game needs: enemy/enemyList.png"
  # The atlas description alone missing: the game plays on, and each missing
  # frame or ship is one line (and one count at the end), not one a frame.
  rm -rf "$res"
  make_resources
  rm "$res/enemy/enemyList.plist"
  play --no-render --autoplay --seed 4 --frames 4000 --resources "$res" --save-dir "$OUT/save"
  expect_exit 0
  expect_log "not found"
  local repeated
  repeated="$(sort "$OUT/log" | uniq -d | head -3)"
  [ -z "$repeated" ] || fail "lines logged more than once: $repeated"
  expect_log "more times)"
  echo "missing enemy atlas: $(wc -l <"$OUT/log") log lines in 4000 frames"
}

# ---- screenshots while in the background

case_screenshot_in_background() {
  # The chosen frame falls while the game is in the background and draws
  # nothing: the last drawn picture is written, and the run succeeds.
  play --no-render --frames 2 --record "$OUT/probe.txt" --save-dir "$OUT/save"
  { grep -E '^(wingstorm-replay|build|seed|save) ' "$OUT/probe.txt"
    printf '60 background\n200 foreground\nend 240\n'; } >"$OUT/session.txt"
  play --headless --replay "$OUT/session.txt" --screenshot "$OUT/shot-%d.png" --screenshot-at 50,100,230
  expect_exit 0
  local f
  for f in 50 100 230; do [ -s "$OUT/shot-$f.png" ] || fail "no shot-$f.png: $(cat "$OUT/log")"; done
  expect_no_log "could not write"
}

fn="case_$case_name"
declare -F "$fn" >/dev/null || fail "no such case"
"$fn"
echo "PASS ($case_name)"
