#!/usr/bin/env python3
"""Measures Wingstorm side by side with raw SDL and two peer games, in one
run, and writes bench/README.md with a plot of frame cost against sprite count.

Run by scripts/bench after it has built the release tree and the frame
counter; see there. Every figure in the report comes from this one run.
"""
import argparse
import datetime
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# Goals the report is held to.
GOAL_DRAW_RATIO = 1.15
GOAL_INSTR_PER_SPRITE = 400
GOAL_INSTR_PER_PARTICLE = 50
GOAL_PEAK_MB = 64
GOAL_CHROMIUM_FRACTION = 0.1
# CPU per displayed pixel-frame against powermanga's: the goal, and the long-run aim.
GOAL_POWERMANGA_FACTOR = 3.0

DESIGN_W, DESIGN_H = 480, 800
SCREEN = "1280x1024x24"
PILOT_BATTLE_FRAMES = 7200  # two minutes of game time at 1/60 s
WARMUP_SECONDS = 10
PLOT_NAME = "frame-cost.png"
GAMES_PICTURE = "games-in-play.png"          # menus left behind before the window is measured
CLK_TCK = os.sysconf("SC_CLK_TCK")

# Callgrind cases: (label, benchmark filter, counter that divides the total).
CALLGRIND_CASES = [
    ("sprite (2000 in a batch, turned)", "^BM_SceneCpuPerSprite/sprites:2000/batched:1/turned:1/", "sprite_frames"),
    ("sprite (2000 in a batch, upright)", "^BM_SceneCpuPerSprite/sprites:2000/batched:1/turned:0/", "sprite_frames"),
    ("particle update", "^BM_Particles_ThirtyEmittersUpdateAndDraw$", "particle_updates"),
    ("bullet-versus-ship test", "^BM_Robot_TickFrame200ShotsOver48Ships$", "ship_tests"),
]


def log(msg):
    print("bench: " + msg, flush=True)


def run_benchmarks(bench, out_json, env, pattern=None):
    args = [bench, "--benchmark_format=json", "--benchmark_out=" + out_json, "--benchmark_out_format=json"]
    if pattern:
        args.append("--benchmark_filter=" + pattern)
    with open(out_json + ".log", "w") as noise:
        subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=noise, stdin=subprocess.DEVNULL, check=True)
    with open(out_json) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"]}


def run_benchmarks_in_x(bench, work, env, pattern=None, tag="benchmarks"):
    """The benchmarks in a fresh Xvfb: the window benchmark draws through X, as a player's window would."""
    xvfb, display = start_xvfb(work)
    try:
        return run_benchmarks(bench, os.path.join(work, tag + ".json"), dict(env, DISPLAY=display,
                              SDL_VIDEODRIVER="x11"), pattern)
    finally:
        xvfb.terminate()
        xvfb.wait()


# Measured in a process of its own: its resident memory is the battle's, not what the benchmarks
# before it left behind.
WINDOW_BENCH = "BM_WindowBattleFrame"


def run_every_benchmark(bench, work, env):
    log("running every benchmark (Google Benchmark, release build)")
    benches = run_benchmarks_in_x(bench, work, env, "-" + WINDOW_BENCH)
    benches.update(run_benchmarks_in_x(bench, work, env, WINDOW_BENCH, "window"))
    for i, name in enumerate([n for n, b in benches.items() if b.get("error_occurred")]):
        log("%s failed (%s); once more on its own" % (name, benches[name].get("error_message")))
        again = run_benchmarks_in_x(bench, work, env, "^%s$" % re.escape(name), "rerun.%d" % i).get(name)
        if again and not again.get("error_occurred"):
            again["rerun_after"] = benches[name].get("error_message", "an error")
            benches[name] = again
    return benches


def callgrind_total(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                return float(line.split()[1])
    return None


def run_callgrind(bench, work, env):
    results = []
    for i, (label, pattern, counter) in enumerate(CALLGRIND_CASES):
        log("callgrind: instructions per " + label)
        out = os.path.join(work, "callgrind.%d.out" % i)
        js = os.path.join(work, "callgrind.%d.json" % i)
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", "--callgrind-out-file=" + out,
                        bench, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                        "--benchmark_out=" + js], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
        with open(js) as f:
            runs = json.load(f)["benchmarks"]
        units = runs[-1].get(counter) if runs else None
        total = callgrind_total(out)
        if not total:
            # The counted sections toggle collection only when valgrind's header was there at build time.
            log("callgrind counted nothing for %s: was the benchmark built before valgrind was installed? "
                "Touch bench/CoreBenchSupport.h and run again" % label)
        per = total / units if total and units else None
        results.append({"label": label, "bench": runs[-1]["name"] if runs else pattern, "instructions": total,
                        "units": units, "per": per})
    return results


def parse_stats(text):
    """The game's --stats lines as a dict of dicts."""
    stats = {}
    for line in text.splitlines():
        m = re.match(r"^([a-z /]+): (median .*)$", line)
        if m:
            stats[m.group(1)] = {k: float(v) for k, v in re.findall(r"([a-z0-9]+) ([0-9.]+)", m.group(2))}
        elif line.startswith("frames:"):
            stats["frames"] = int(line.split()[1])
        elif line.startswith("renderer:"):
            stats["renderer"] = line.split(":", 1)[1].strip()
        elif line.startswith("peak memory:"):
            stats["peak"] = line.split(":", 1)[1].strip()
    return stats


def status_text(status):
    if status < 0:
        return "killed by %s" % signal.Signals(-status).name
    return "exit status %d" % status


def run_pilot_battle(game, work, env):
    """The pilot battle, headless; a run that fails is kept in the record and tried once more."""
    log("a pilot battle, headless, %d frames" % PILOT_BATTLE_FRAMES)
    failures = []
    for attempt in range(2):
        save = tempfile.mkdtemp(prefix="save-", dir=work)
        cmd = [game, "--autoplay", "--battle", "0", "--skip-help", "--headless", "--stats", "--mute",
               "--seed", "1", "--frames", str(PILOT_BATTLE_FRAMES), "--save-dir", save]
        p = subprocess.run(cmd, env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL)
        shown = ["wingstorm" if c == game else "DIR" if c == save else c for c in cmd]
        if p.returncode == 0:
            break
        log("the pilot battle ended: %s" % status_text(p.returncode))
        failures.append(status_text(p.returncode))
        with open(os.path.join(work, "pilot-failure.%d.txt" % attempt), "w") as f:
            f.write(p.stdout + p.stderr)
    return {"cmd": " ".join(shown), "stats": parse_stats(p.stdout) if p.returncode == 0 else {},
            "status": p.returncode, "failures": failures}


# ---- the games in one X display -------------------------------------------

def proc_cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime


def proc_peak_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return None


def xdo(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL).stdout


def window_of(pid, env, timeout=20):
    """The largest visible window of the process, as (id, width, height, x, y)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        best = None
        for wid in xdo(env, "search", "--onlyvisible", "--pid", str(pid)).split():
            geo = xdo(env, "getwindowgeometry", wid)
            m = re.search(r"Geometry: (\d+)x(\d+)", geo)
            at = re.search(r"Position: (-?\d+),(-?\d+)", geo)
            if m and at:
                w, h = int(m.group(1)), int(m.group(2))
                if w * h > 64 * 64 and (not best or w * h > best[1] * best[2]):
                    best = (wid, w, h, int(at.group(1)), int(at.group(2)))
        if best:
            return best
        time.sleep(0.5)
    return None


class Player(threading.Thread):
    """Plays a peer game with the keyboard while it is measured, so it plays
    rather than idles: steering left and right with fire held, and now and
    then the key that starts a game from its title after a loss. Only keys
    that are harmless on the peers' title menus are used (no up or down, so
    the menu cursor never reaches their "quit")."""

    def __init__(self, env, kind, seed):
        super().__init__(daemon=True)
        self.env, self.kind = env, kind
        self.rng = random.Random(seed)
        self.stop = threading.Event()
        self.restart_key = "space" if kind == "powermanga" else "Return"

    def run(self):
        ticks = 0
        while not self.stop.wait(0.3):
            ticks += 1
            key = self.rng.choice(["Left", "Right"])
            xdo(self.env, "keydown", key, "space")
            time.sleep(0.3)
            xdo(self.env, "keyup", key, "space")
            if ticks % 40 == 0:  # back into a game if the last one ended
                xdo(self.env, "key", self.restart_key)


def start_xvfb(work):
    """A fresh Xvfb on a free display number from 90 up, once it accepts clients."""
    for n in range(90, 140):
        if os.path.exists("/tmp/.X%d-lock" % n):
            continue
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                 "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(work, "xvfb.log"), "a"), stdin=subprocess.DEVNULL,
                                pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            ready = f.readline().strip()  # empty when the server gave up (the number was taken after all)
        if ready.isdigit():
            return xvfb, ":" + ready
        xvfb.wait()
    raise RuntimeError("no free X display number for Xvfb (see %s)" % os.path.join(work, "xvfb.log"))


def start_game(name, cmd, env, work):
    out = open(os.path.join(work, name + ".stdout"), "w")
    return subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL), out


def enter_play(name, env, window):
    """Gives the game the keyboard (there is no window manager to do it; the
    peers pause without it) and takes each peer from its title into a game
    with the keys a player would press."""
    xdo(env, "windowfocus", window[0])
    if name == "powermanga":
        time.sleep(3)
        xdo(env, "key", "Return")  # past the intro
        time.sleep(3)
        xdo(env, "key", "space")   # PLAY
    elif name == "chromium-bsu":
        time.sleep(3)
        xdo(env, "key", "Return")  # new game


def measure_game(name, cmd, env, work, framecount, seconds, xvfb_pid, screenshot, shown_cmd=None):
    log("%s in the X display for %d s" % (name, seconds))
    proc, out = start_game(name, cmd, env, work)
    window = window_of(proc.pid, env)
    result = {"name": name, "cmd": " ".join(cmd), "shown_cmd": " ".join(shown_cmd or cmd)}
    if not window or proc.poll() is not None:
        proc.kill()
        proc.wait()
        result["error"] = "no window"
        return result
    enter_play(name, env, window)
    time.sleep(WARMUP_SECONDS)
    player = None
    if name != "wingstorm":
        player = Player(env, name, 7)
        player.start()
    cpu0, xcpu0, t0 = proc_cpu_seconds(proc.pid), proc_cpu_seconds(xvfb_pid), time.time()
    counted = subprocess.run([framecount, str(seconds), screenshot], env=env, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL).stdout
    cpu1, xcpu1, t1 = proc_cpu_seconds(proc.pid), proc_cpu_seconds(xvfb_pid), time.time()
    peak = proc_peak_mb(proc.pid)
    alive = proc.poll() is None
    if player:
        player.stop.set()
        player.join()
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    out.close()
    m = re.search(r"frames (\d+) seconds ([0-9.]+)", counted)
    frames = int(m.group(1)) if m else 0
    wall = t1 - t0
    cpu = cpu1 - cpu0
    xcpu = xcpu1 - xcpu0
    pixels = window[1] * window[2]
    result.update({
        "window": "%dx%d" % (window[1], window[2]), "pixels": pixels, "at": [window[3], window[4]],
        "screenshot": screenshot, "wall": wall, "cpu": cpu, "xcpu": xcpu,
        "cpu_per_min": cpu * 60 / wall, "xcpu_per_min": xcpu * 60 / wall, "frames": frames,
        "fps": frames / wall if wall else 0, "peak_mb": peak, "alive": alive,
        "ns_per_pixel_frame": cpu * 1e9 / (pixels * frames) if frames else None,
        "ns_per_pixel_frame_with_x": (cpu + xcpu) * 1e9 / (pixels * frames) if frames else None,
    })
    with open(os.path.join(work, name + ".stdout")) as f:
        result["stats"] = parse_stats(f.read())
    return result


def run_games(game, framecount, work, env, seconds):
    xvfb, display = start_xvfb(work)
    genv = dict(env, DISPLAY=display)
    genv.pop("SDL_VIDEODRIVER", None)
    genv["SDL_AUDIODRIVER"] = "dummy"
    home = tempfile.mkdtemp(prefix="home-", dir=work)  # the peers keep their settings and scores here
    genv["HOME"] = home
    genv["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
    genv["XDG_DATA_HOME"] = os.path.join(home, ".local", "share")
    for d in (genv["XDG_CONFIG_HOME"], genv["XDG_DATA_HOME"]):
        os.makedirs(d)
    save = tempfile.mkdtemp(prefix="save-", dir=work)
    games = [
        ("wingstorm", [game, "--autoplay", "--undying", "--seed", "1", "--mute", "--stats", "--save-dir", save]),
        ("powermanga", ["/usr/games/powermanga", "--window", "--nosound"]),
        ("chromium-bsu", ["/usr/games/chromium-bsu", "--window", "--noaudio"]),
    ]
    results = []
    try:
        for name, cmd in games:
            if not os.path.exists(cmd[0]):
                results.append({"name": name, "error": "not installed"})
                continue
            shown = ["wingstorm" if c == game else "DIR" if c == save else c for c in cmd]
            results.append(measure_game(name, cmd, genv, work, framecount, seconds, xvfb.pid,
                                        os.path.join(work, name + ".ppm"), shown))
    finally:
        xvfb.terminate()
        xvfb.wait()
    return results, display


# ---- the report ------------------------------------------------------------

def verdict(ok):
    return "**pass**" if ok else "**MISSED**"


def fmt(v, pattern="%.2f"):
    return "n/a" if v is None else pattern % v


def plot(scaling, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    xs = [b["sprites"] for b in scaling]
    fig, ax = plt.subplots(figsize=(7, 4.5), dpi=100)
    ax.plot(xs, [b["ours_ms"] for b in scaling], "o-", label="Wingstorm frame (director, scene, renderer, SDL)")
    ax.plot(xs, [b["raw_ms"] for b in scaling], "s--", label="raw SDL_RenderGeometry, same quads")
    ax.set_xlabel("sprites on screen (32 x 32, one batch, 480 x 800 software renderer)")
    ax.set_ylabel("ms per frame")
    ax.set_title("Frame cost against sprite count")
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)


def picture_games(games, path):
    """The three windows as the screen showed them when their measurement ended, side by side."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from PIL import Image
    shown = [r for r in games if r.get("screenshot") and os.path.exists(r["screenshot"])]
    if not shown:
        return False
    fig, axes = plt.subplots(1, len(shown), figsize=(4 * len(shown), 4.4), dpi=100,
                             gridspec_kw={"width_ratios": [r["pixels"] / int(r["window"].split("x")[1]) ** 2
                                                           for r in shown]})
    for ax, r in zip(axes if len(shown) > 1 else [axes], shown):
        w, h = (int(v) for v in r["window"].split("x"))
        x, y = r["at"]
        ax.imshow(Image.open(r["screenshot"]).crop((x, y, x + w, y + h)))
        ax.set_title("%s, %s" % (r["name"], r["window"]))
        ax.axis("off")
    fig.tight_layout()
    fig.savefig(path)
    return True


def allocation_rows(benches):
    rows = []
    for name, b in sorted(benches.items()):
        for key in ("allocs_per_frame", "allocs_per_steady_frame", "steady_allocs_besides_pool_growth",
                    "pool_chunks", "draw_allocs_per_frame"):
            if key in b:
                rows.append((name, key, b[key]))
    return rows


def window_bench(benches):
    return next((b for n, b in benches.items() if n.startswith(WINDOW_BENCH)), None)


def section_header(w, ctx):
    w("# Benchmark report")
    w("")
    w("Written by `scripts/bench` on %s, every figure from that one run on one machine (%s, %d cores, "
      "release build). Rerun `scripts/bench` to refresh it; numbers move a little from run to run."
      % (ctx["date"], ctx["cpu"], ctx["cores"]))
    w("")
    w("Load average when the run began: %s (other work on the machine shows in the timings, not in the "
      "instruction and allocation counts)." % ctx["load"])
    w("")


def section_goals(w, ctx):
    benches, callgrind, games = ctx["benches"], ctx["callgrind"], ctx["games"]
    sprite_draw = [b for n, b in benches.items() if n.startswith("BM_BatchedSprites/")]
    per = {c["label"]: c["per"] for c in callgrind}
    spr = max((v for k, v in per.items() if k.startswith("sprite") and v), default=None)
    part = per.get("particle update")
    window = window_bench(benches)
    window_besides = window.get("steady_allocs_besides_pool_growth") if window else None
    g = {r["name"]: r for r in games}
    ws, pm, cb = g.get("wingstorm", {}), g.get("powermanga", {}), g.get("chromium-bsu", {})
    # A game that left before its measurement ended has no figure to compare.
    ws_px, pm_px, cb_px = (r.get("ns_per_pixel_frame") if r.get("alive") else None for r in (ws, pm, cb))
    w("## Goals")
    w("")
    w("| goal | measured | |")
    w("|---|---|---|")
    for backend in sorted({b.get("label", "") for b in sprite_draw}):
        cases = [b for b in sprite_draw if b.get("label", "") == backend]
        worst_ratio = max(b["ratio"] for b in cases)
        beyond = max(b.get("pixels_beyond_rounding", b["pixels_differing"]) for b in cases)
        w("| sprite drawing within %.2fx of raw `SDL_RenderGeometry`, same pixels (worst case of "
          "`BM_BatchedSprites`, backend %s) | %.3fx; at most %d pixels differ beyond rounding | %s |"
          % (GOAL_DRAW_RATIO, backend or "n/a", worst_ratio, beyond,
             verdict(worst_ratio <= GOAL_DRAW_RATIO) + ("" if beyond == 0 else " (time); pixels not the same")))
    w("| under %d instructions per sprite, CPU side | %s | %s |"
      % (GOAL_INSTR_PER_SPRITE, fmt(spr, "%.0f"), verdict(spr is not None and spr < GOAL_INSTR_PER_SPRITE)))
    w("| under %d instructions per particle update | %s | %s |"
      % (GOAL_INSTR_PER_PARTICLE, fmt(part, "%.0f"), verdict(part is not None and part < GOAL_INSTR_PER_PARTICLE)))
    battles = [b for n, b in benches.items() if n.startswith("BM_RealBattle_SteadyFrame/") and
               "allocs_per_steady_frame" in b]
    if battles:
        steady = max(b["allocs_per_steady_frame"] for b in battles)
        besides = sum(b["steady_allocs_besides_pool_growth"] for b in battles)
        chunks = sum(b["pool_chunks"] for b in battles)
        w("| zero heap allocations per steady battle frame (`BM_RealBattle_SteadyFrame`, a minute of each "
          "plane, null backend) | at most %.4f per steady frame: %d pool chunks taken for new highs of objects in "
          "flight, %d allocations besides | %s |" % (steady, chunks, besides, verdict(besides == 0)))
    if window:
        w("| the same in a window frame (`BM_WindowBattleFrame`: the game's battle frame, drawing and presenting to "
          "X) | %s per steady frame (pool chunks for new highs), %s besides; drawing and presenting %s | %s |"
          % (fmt(window.get("allocs_per_steady_frame"), "%.4f"), fmt(window_besides, "%d"),
             fmt(window.get("draw_allocs_per_frame"), "%.4f"), verdict(window_besides == 0)))
    ratio = ws_px / pm_px if ws_px is not None and pm_px else None
    w("| CPU per displayed pixel-frame no more than %gx powermanga's (parity is the long-run aim) | %s ns vs %s ns: "
      "%sx | %s%s |"
      % (GOAL_POWERMANGA_FACTOR, fmt(ws_px, "%.2f"), fmt(pm_px, "%.2f"), fmt(ratio, "%.2f"),
         verdict(ratio is not None and ratio <= GOAL_POWERMANGA_FACTOR),
         "" if ratio is None or ratio <= 1 else " (parity not reached)"))
    w("| CPU per displayed pixel-frame under a tenth of chromium-bsu's | %s ns vs %s ns (a tenth: %s) | %s |"
      % (fmt(ws_px, "%.2f"), fmt(cb_px, "%.2f"), fmt(cb_px * GOAL_CHROMIUM_FRACTION if cb_px else None, "%.2f"),
         verdict(ws_px is not None and cb_px is not None and ws_px < cb_px * GOAL_CHROMIUM_FRACTION)))
    ws_peak = ws.get("peak_mb") if ws.get("alive") else None
    bench_rss = window.get("rss_mb") if window else None
    worst_peak = max((v for v in (ws_peak, bench_rss) if v is not None), default=None)
    w("| peak memory under %d MB with every atlas loaded | %s MB peak resident in the window run with the pilot "
      "playing; %s MB resident in `BM_WindowBattleFrame` (every battle atlas loaded, %s MB of texture pixels at four bytes each) | %s |"
      % (GOAL_PEAK_MB, fmt(ws_peak, "%.1f"), fmt(bench_rss, "%.1f"), fmt(window.get("texture_mb") if window else None,
         "%.1f"), verdict(worst_peak is not None and worst_peak < GOAL_PEAK_MB)))
    w("")


def raw_ms(b):
    return b["raw_sdl_ms"] if "raw_sdl_ms" in b else b["raw_ms"]


def section_drawing(w, ctx):
    benches = ctx["benches"]
    w("## Drawing against raw SDL")
    w("")
    w("`BM_BatchedSprites`: our whole frame (director, scene walk, renderer, backend), drawn by the backend "
      "named in the row (our own rasteriser, `raster`, which the game picks when there is no GPU; or SDL's "
      "software renderer), against the very geometry the SDL backend hands SDL passed straight to "
      "`SDL_RenderGeometry`, on a 480 x 800 offscreen surface, timed in alternation in the same loop. "
      "`pixels differing` counts the pixels that are not the same in both pictures, `beyond rounding` those "
      "that differ by more than rounding.")
    w("")
    w("| case | backend | ours ms | raw SDL ms | ratio | draw calls | pixels differing | beyond rounding | "
      "allocations/frame |")
    w("|---|---|---|---|---|---|---|---|---|")
    for n, b in sorted((n, b) for n, b in benches.items() if n.startswith("BM_BatchedSprites/")):
        w("| `%s` | %s | %.3f | %.3f | %.3f | %d | %d | %s | %g |" % (n.split("/min_time")[0], b.get("label", ""),
          b["ours_ms"], raw_ms(b), b["ratio"], b["draw_calls"], b["pixels_differing"],
          fmt(b.get("pixels_beyond_rounding"), "%d"), b["allocs_per_frame"]))
    w("")
    scaling = sorted((b for n, b in benches.items() if n.startswith("BM_SpriteScaling/")), key=lambda b: b["sprites"])
    w("Frame cost against sprite count (`BM_SpriteScaling`, upright sprites, our frame through the SDL "
      "backend on SDL's software renderer):")
    w("")
    w("![frame cost against sprite count](%s)" % ctx["plot"])
    w("")
    w("| sprites | ours ms | raw SDL ms | ratio |")
    w("|---|---|---|---|")
    for b in scaling:
        w("| %d | %.3f | %.3f | %.3f |" % (b["sprites"], b["ours_ms"], b["raw_ms"], b["ratio"]))
    w("")


def section_callgrind(w, ctx):
    callgrind = ctx["callgrind"]
    w("## Instructions (callgrind)")
    w("")
    w("`valgrind --tool=callgrind --collect-atstart=no` on one benchmark at a time; only the section the "
      "benchmark brackets is counted (every run of the benchmark function, warm-up runs included), and the "
      "total is divided by the benchmark's own count of units done in that section.")
    w("")
    w("| per | benchmark | instructions | units | instructions per unit |")
    w("|---|---|---|---|---|")
    for c in callgrind:
        w("| %s | `%s` | %s | %s | **%s** |" % (c["label"], c["bench"].split("/min_time")[0],
          fmt(c["instructions"], "%.0f"), fmt(c["units"], "%.0f"), fmt(c["per"], "%.1f")))
    w("")
    w("The sprite figure is the CPU side of a whole frame (scheduler, scene walk, transforms, vertex "
      "writing into the null backend, every sprite moved) divided by the sprites in it. The particle figure "
      "is the emitters' `update` alone. The bullet-versus-ship figure is a tick frame of 200 shots against "
      "48 turret ships, each shot against the ships in order until its first hit, loop included.")
    w("")


def section_allocations(w, ctx):
    w("## Heap allocations per frame")
    w("")
    w("Every call into malloc, calloc, realloc and the aligned allocators of the benchmark process is "
      "counted (`tests/support/AllocationCounter.cpp`), SDL's and the C library's included. "
      "`BM_RealBattle_SteadyFrame` is a minute of a real battle per plane into the null backend, its "
      "steady frames told apart from those that read a particle file or change the scenery, and the block "
      "pool's new chunks counted apart; `BM_WindowBattleFrame` is the steady battle frame in a window (here "
      "the Xvfb display), and its `draw_allocs_per_frame` the part made while drawing and presenting.")
    w("")
    w("| benchmark | counter | allocations per frame |")
    w("|---|---|---|")
    for name, key, v in allocation_rows(ctx["benches"]):
        w("| `%s` | %s | %g |" % (name.split("/min_time")[0], key, v))
    w("")


def section_pilot(w, ctx):
    pilot = ctx["pilot"]
    st = pilot["stats"]
    w("## A pilot battle, frame by frame")
    w("")
    w("`%s` (headless: the renderer a window without a GPU gets, drawing offscreen): the pilot plays plane 0 "
      "from the first frame of a battle for two minutes of game time (revives, losses and play again "
      "included when they come)." % pilot["cmd"])
    w("")
    for n, failure in enumerate(pilot.get("failures", [])):
        w("**Attempt %d of this command failed: %s** (a crash of the game, kept in the record; the game's "
          "output is in `build/bench-report/pilot-failure.%d.txt`)." % (n + 1, failure, n))
        w("")
    w("| | median | p99 | max |")
    w("|---|---|---|---|")
    for key in ("update ms/frame", "draw ms/frame", "draw calls/frame", "quads/frame"):
        if key in st:
            w("| %s | %g | %g | %g |" % (key, st[key]["median"], st[key]["p99"], st[key]["max"]))
    w("")
    w("Frames: %s; renderer: %s; %s." % (st.get("frames", "n/a"), st.get("renderer", "n/a"),
                                       st.get("peak", "peak memory not reported")))
    w("")


def section_peers(w, ctx):
    games = ctx["games"]
    ws = next((r for r in games if r["name"] == "wingstorm"), {})
    w("## Against two peer games in one X display")
    w("")
    w("All three ran one after another in the same `Xvfb` display (%s, %s) in this run, each in a window, "
      "each measured over %d s of wall time after %d s of warm-up. Wingstorm ran in a real window with "
      "`--autoplay` (the pilot playing from the title screen). powermanga was taken past its intro and into "
      "a game with the keys a player uses (Return, then Space), chromium-bsu into a new game with Return, "
      "each after being given the keyboard focus (there is no window manager); while measured, both were "
      "played with the keyboard by `xdotool` (left and right at random with fire held, and every 12 s the "
      "key that starts a new game from the title, in case the last one ended). CPU time is the game process's user + "
      "system time over the window (from `/proc`); the X server's own time over the same window is shown "
      "apart, since the games hand it their pixels in different ways. Frames displayed are counted on the X "
      "display itself (`tools/framecount`: changes of the screen, pieces closer than 4 ms one frame), so "
      "every game is counted the same way. Peak memory is the process's peak resident set (VmHWM)."
      % (ctx["display"], SCREEN, ctx["seconds"], WARMUP_SECONDS))
    w("")
    if ctx.get("games_picture"):
        w("The screen at the end of each game's measurement:")
        w("")
        w("![the three games at the end of their measurement](%s)" % ctx["games_picture"])
        w("")
    w("| game | window | frames shown | fps | CPU s per minute | X server CPU s per minute | "
      "CPU ns per pixel-frame | with X server | peak MB |")
    w("|---|---|---|---|---|---|---|---|---|")
    for r in games:
        if "error" in r:
            w("| %s | %s | | | | | | | |" % (r["name"], r["error"]))
            continue
        name = r["name"] if r["alive"] else r["name"] + " (exited during the measurement)"
        w("| %s | %s | %d | %.1f | %.2f | %.2f | %s | %s | %s |" % (name, r["window"], r["frames"], r["fps"],
          r["cpu_per_min"], r["xcpu_per_min"], fmt(r["ns_per_pixel_frame"], "%.2f"),
          fmt(r["ns_per_pixel_frame_with_x"], "%.2f"), fmt(r["peak_mb"], "%.1f")))
    w("")
    if ws.get("stats"):
        s = ws["stats"]
        w("Wingstorm's own `--stats` for its window run (whole run, menus included): renderer %s; %s frames."
          % (s.get("renderer", "n/a"), s.get("frames", "n/a")))
        for key in ("update ms/frame", "draw ms/frame", "frame interval ms"):
            if key in s:
                w("%s: %s." % (key, ", ".join("%s %g" % kv for kv in s[key].items())))
        w("")
    w("Commands: " + "; ".join("`%s`" % r.get("shown_cmd", r["name"]) for r in games) + ".")
    w("")


def section_soak(w, ctx):
    w("## One-hour soak")
    w("")
    if ctx["soak"]:
        w("From `bench/soak-figures.md` (an hour of game time under `scripts/soak`, run apart from this report):")
        w("")
        # Its headings sit under this section's.
        w("\n".join("##" + line if line.startswith("#") else line for line in ctx["soak"].strip().splitlines()))
    else:
        w("Pending: `bench/soak-figures.md` is not there yet (`scripts/soak` writes the hour's figures).")
    w("")


def section_every_benchmark(w, ctx):
    w("## Every benchmark")
    w("")
    w("| benchmark | real time | unit | counters |")
    w("|---|---|---|---|")
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
            "aggregate_name", "error_occurred", "error_message"}
    for name, b in ctx["benches"].items():
        if b.get("error_occurred"):
            w("| `%s` | skipped: %s | | |" % (name, b.get("error_message", "")))
            continue
        counters = ", ".join("%s=%.4g" % (k, v) for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
        label = (" (%s)" % b["label"]) if b.get("label") else ""
        if b.get("rerun_after"):
            label += " (run again on its own after: %s)" % b["rerun_after"]
        w("| `%s`%s | %.4g | %s | %s |" % (name, label, b["real_time"], b["time_unit"], counters))
    w("")


SECTIONS = [section_header, section_goals, section_drawing, section_callgrind, section_allocations, section_pilot,
            section_peers, section_soak, section_every_benchmark]


def write_report(path, ctx):
    lines = []
    for section in SECTIONS:
        section(lines.append, ctx)
    with open(path, "w") as f:
        f.write("\n".join(lines))


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def load_average():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def measure(args, work):
    """Every figure of the report, measured now."""
    bench = os.path.join(args.build, "bin", "wingstorm_bench")
    game = os.path.join(args.build, "bin", "wingstorm")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    load = load_average()
    benches = run_every_benchmark(bench, work, env)
    callgrind = run_callgrind(bench, work, env)
    pilot = run_pilot_battle(game, work, env)
    games, display = run_games(game, args.framecount, work, env, args.seconds)
    return {"benches": benches, "callgrind": callgrind, "pilot": pilot, "games": games, "display": display,
            "seconds": args.seconds, "root": args.root, "load": load, "cores": os.cpu_count(),
            "cpu": cpu_name(), "plot": PLOT_NAME,
            "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--framecount")
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--rewrite", action="store_true",
                    help="write the report again from the last run's figures, measuring nothing")
    args = ap.parse_args()
    work = os.path.join(args.build, "bench-report")
    figures = os.path.join(work, "figures.json")
    if args.rewrite:
        with open(figures) as f:
            ctx = json.load(f)
    else:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        ctx = measure(args, work)
        with open(figures, "w") as f:
            json.dump(ctx, f, indent=1)
    # The hour's soak is run apart (scripts/soak); its figures are quoted as they stand.
    soak_path = os.path.join(args.root, "bench", "soak-figures.md")
    ctx["soak"] = open(soak_path).read() if os.path.exists(soak_path) else None
    scaling = sorted((b for n, b in ctx["benches"].items() if n.startswith("BM_SpriteScaling/")),
                     key=lambda b: b["sprites"])
    plot(scaling, os.path.join(args.root, "bench", PLOT_NAME))
    ctx["games_picture"] = GAMES_PICTURE if picture_games(ctx["games"], os.path.join(args.root, "bench",
                                                                                      GAMES_PICTURE)) else None
    write_report(os.path.join(args.root, "bench", "README.md"), ctx)
    log("wrote bench/README.md, bench/%s and bench/%s" % (PLOT_NAME, GAMES_PICTURE))


if __name__ == "__main__":
    sys.exit(main())
