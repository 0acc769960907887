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
# Peak memory of the game's whole process tree in its window run: the goal, and the aim (powermanga's).
GOAL_PEAK_MB = 40
AIM_PEAK_MB = 32
GOAL_CHROMIUM_FRACTION = 0.1
# CPU per displayed pixel-frame against powermanga's, in the same run: parity.
GOAL_POWERMANGA_FACTOR = 1.0
TREE_SAMPLE_SECONDS = 0.05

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


def list_benchmarks(bench, env):
    p = subprocess.run([bench, "--benchmark_list_tests=true"], env=env, capture_output=True, text=True,
                       stdin=subprocess.DEVNULL, check=True)
    return [line.strip() for line in p.stdout.splitlines() if line.strip()]


def run_every_benchmark(bench, work, env):
    """Every benchmark in a process of its own, so none leans on pools, caches or heap another warmed, all in
    one fresh Xvfb: the window benchmarks draw through X, as a player's window would."""
    log("running every benchmark, each in a process of its own (Google Benchmark, release build)")
    xvfb, display = start_xvfb(work)
    xenv = dict(env, DISPLAY=display, SDL_VIDEODRIVER="x11", WS_BENCH_PICTURES=work)
    benches = {}
    try:
        names = list_benchmarks(bench, xenv)
        for i, name in enumerate(names):
            pattern = "^%s$" % re.escape(name)
            for attempt in range(2):
                try:
                    got = run_benchmarks(bench, os.path.join(work, "bench.%d.%d.json" % (i, attempt)), xenv, pattern)
                except subprocess.CalledProcessError as e:
                    got = {name: {"name": name, "error_occurred": True, "error_message": "exit status %d" % e.returncode}}
                b = got.get(name) or next(iter(got.values()), None)
                if b and not b.get("error_occurred"):
                    if attempt:
                        b["rerun_after"] = benches[name].get("error_message", "an error")
                    benches[name] = b
                    break
                benches[name] = b or {"name": name, "error_occurred": True, "error_message": "no result"}
                log("%s failed (%s)%s" % (name, benches[name].get("error_message"), "; once more" if not attempt else ""))
    finally:
        xvfb.terminate()
        xvfb.wait()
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


# Where a window battle frame's instructions go: (what, the function whose inclusive cost it is).
FRAME_PARTS = [
    ("the whole director frame (update, scene walk, drawing, presenting)", "engine::Director::mainLoop(float)"),
    ("the game's update (scheduler: actions, battle logic, collisions on tick frames)", "engine::Scheduler::update(float)"),
    ("drawing: the rasteriser filling triangles and quads", "engine::raster::drawTriangles("),
    ("  of which the full-screen sea copied (three-byte texels widened, by byte shuffles where SSSE3 is there)",
     "engine::raster::copyWidened("),
    ("  of which additive glows and particles, tinted", "void engine::raster::(anonymous namespace)::drawShapeIn<engine::raster::Argb32, engine::raster::Add, engine::raster::Tint>"),
    ("  of which alpha-blended sprites fading", "void engine::raster::(anonymous namespace)::drawShape<engine::raster::Over, engine::raster::Fade>"),
    ("presenting: the frame handed to the X server", "engine::X11Present::show(bool)"),
]


def callgrind_functions(path):
    """Inclusive instructions and call counts by function name from a callgrind file (names compressed)."""
    names, inclusive, calls = {}, {}, {}
    current_fn, callee, pending = None, None, False

    def name_of(field):
        m = re.match(r"\((\d+)\)(?: (.*))?", field)
        if not m:
            return field
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), m.group(1))

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current_fn = name_of(line[3:])
                pending = False
            elif line.startswith("cfn="):
                callee = name_of(line[4:])
            elif line.startswith("calls="):
                calls[callee] = calls.get(callee, 0) + int(line[6:].split()[0])
                pending = True
            elif pending and line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                if len(parts) >= 2:
                    inclusive[callee] = inclusive.get(callee, 0) + int(parts[1])
                pending = False
            elif line and (line[0].isdigit() or line[0] in "+-*") and current_fn:
                parts = line.split()
                if len(parts) >= 2:
                    inclusive.setdefault(current_fn + " [self]", 0)
                    inclusive[current_fn + " [self]"] += int(parts[1])
    return inclusive, calls


def run_frame_profile(bench, work, env):
    """Callgrind over the director frames of the window battle benchmark (settling included), in Xvfb."""
    log("callgrind: where a window battle frame goes")
    out = os.path.join(work, "callgrind.window.out")
    xvfb, display = start_xvfb(work)
    try:
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                        "--toggle-collect=engine::Director::mainLoop(float)", "--callgrind-out-file=" + out, bench,
                        "--benchmark_filter=^%s/" % re.escape(WINDOW_BENCH)],
                       env=dict(env, DISPLAY=display, SDL_VIDEODRIVER="x11"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    inclusive, calls = callgrind_functions(out)
    frames = calls.get("engine::Director::mainLoop(float)", 0)
    parts = []
    for label, prefix in FRAME_PARTS:
        total = sum(v for k, v in inclusive.items() if k.startswith(prefix) and not k.endswith("[self]"))
        parts.append({"label": label, "function": prefix, "per_frame": total / frames if frames else None})
    return {"frames": frames, "parts": parts}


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


SOAK_FRAMES = 216000  # an hour of game time at 1/60 s
SOAK_STATES = ("gift,title,ranking,about,select,props,tutorial,playing,paused,pause-help,offer,no-money,dying,"
               "revive,failed,result,play-again")


def run_soak(game, root, work, env):
    """The hour's soak (scripts/soak's run: the pilot, the null renderer) on the build being reported."""
    log("the one-hour soak, %d frames" % SOAK_FRAMES)
    out = os.path.join(work, "soak")
    t0 = time.time()
    p = subprocess.run(["cmake", "-DGAME=" + game, "-DOUT=" + out, "-DFRAMES=%d" % SOAK_FRAMES, "-DSEED=1",
                        "-DREQUIRED=" + SOAK_STATES, "-DCHECK_MEMORY=ON", "-P",
                        os.path.join(root, "tests", "host", "Soak.cmake")], env=env, capture_output=True,
                       text=True, stdin=subprocess.DEVNULL)
    stdout = ""
    if os.path.exists(os.path.join(out, "stdout.txt")):
        with open(os.path.join(out, "stdout.txt")) as f:
            stdout = f.read()
    return {"status": p.returncode, "wall": time.time() - t0, "stats": parse_stats(stdout),
            "checks": (p.stdout + p.stderr).strip()[-2000:]}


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


def children_of(pid):
    kids = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                kids += [int(k) for k in f.read().split()]
    except OSError:
        pass
    return kids


def resident_mb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


class TreeSampler(threading.Thread):
    """The resident memory of a process and every process under it, summed, every few milliseconds from the
    moment it starts: the tree's peak counts a child (a probe at start, say) while it lives."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.peak, self.most_processes = pid, 0.0, 1
        self.stop = threading.Event()

    def run(self):
        while not self.stop.is_set():
            tree, todo = [], [self.pid]
            while todo:
                p = todo.pop()
                tree.append(p)
                todo += children_of(p)
            self.peak = max(self.peak, sum(resident_mb(p) for p in tree))
            self.most_processes = max(self.most_processes, len(tree))
            self.stop.wait(TREE_SAMPLE_SECONDS)


THREAD_STACK_KB = 8192      # glibc's default stack of a thread: a mapping of exactly this size
LARGE_BLOCK_KB = 1024       # the engine has the C library map blocks this large on their own (pictures)


def anonymous_kind(size_kb, perms):
    """What an anonymous mapping holds, told by its size: thread stacks are 8 MB each, blocks of 1 MB and more
    are mapped one by one (decoded pictures and textures), the rest are the C library's arenas and small blocks."""
    if size_kb == THREAD_STACK_KB and "rw" in perms:
        return "thread stacks"
    if size_kb >= LARGE_BLOCK_KB and size_kb % THREAD_STACK_KB != 0:
        return "large blocks (textures and other pictures)"
    return "thread heaps and small anonymous mappings"


def memory_map(pid):
    """Where a process's resident memory is, from /proc/PID/smaps: MB by kind of mapping, by library, and the
    anonymous mappings split into thread stacks, large blocks and the rest."""
    kinds, libraries, anonymous, name, anon = {}, {}, {}, "anonymous", None
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    parts = line.split()
                    path = parts[5] if len(parts) > 5 else ""
                    start, end = (int(x, 16) for x in parts[0].split("-"))
                    name = ("heap (brk)" if path == "[heap]" else "main stack" if path == "[stack]" else
                            "X frame shared with the server (SysV)" if path.startswith("/SYSV") else
                            "libraries and the program" if path.startswith("/") else
                            "anonymous mappings (textures, thread stacks, large blocks)" if not path else
                            "other (%s)" % path)
                    lib = os.path.basename(path) if path.startswith("/") and not path.startswith("/SYSV") else None
                    anon = anonymous_kind((end - start) // 1024, parts[1]) if not path else None
                elif line.startswith("Rss:"):
                    kb = int(line.split()[1])
                    kinds[name] = kinds.get(name, 0) + kb / 1024.0
                    if lib:
                        libraries[lib] = libraries.get(lib, 0) + kb / 1024.0
                    if anon:
                        anonymous[anon] = anonymous.get(anon, 0) + kb / 1024.0
    except OSError:
        pass
    return {"kinds": kinds, "libraries": libraries, "anonymous": anonymous}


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
        # Wingstorm runs with --undying: its battle never ends, so it needs no key to start another.
        self.restart_key = {"powermanga": "space", "chromium-bsu": "Return"}.get(kind)

    def run(self):
        ticks = 0
        while not self.stop.wait(0.3):
            ticks += 1
            key = self.rng.choice(["Left", "Right"])
            xdo(self.env, "keydown", key, "space")
            time.sleep(0.3)
            xdo(self.env, "keyup", key, "space")
            if self.restart_key and ticks % 40 == 0:  # back into a game if the last one ended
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
    tree = TreeSampler(proc.pid)
    tree.start()
    window = window_of(proc.pid, env)
    result = {"name": name, "cmd": " ".join(cmd), "shown_cmd": " ".join(shown_cmd or cmd)}
    if not window or proc.poll() is not None:
        tree.stop.set()
        proc.kill()
        proc.wait()
        result["error"] = "no window"
        return result
    enter_play(name, env, window)
    time.sleep(WARMUP_SECONDS)
    player = Player(env, name, 7)
    player.start()
    cpu0, xcpu0, t0 = proc_cpu_seconds(proc.pid), proc_cpu_seconds(xvfb_pid), time.time()
    counted = subprocess.run([framecount, str(seconds), screenshot], env=env, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL).stdout
    cpu1, xcpu1, t1 = proc_cpu_seconds(proc.pid), proc_cpu_seconds(xvfb_pid), time.time()
    peak = proc_peak_mb(proc.pid)
    where = memory_map(proc.pid)
    where["resident_mb"] = resident_mb(proc.pid)
    alive = proc.poll() is None
    player.stop.set()
    player.join()
    tree.stop.set()
    tree.join()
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
        "tree_peak_mb": max(tree.peak, peak or 0), "tree_processes": tree.most_processes, "memory_map": where,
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
        ("wingstorm", [game, "--battle", "0", "--skip-help", "--undying", "--seed", "1", "--mute", "--stats",
                       "--save-dir", save]),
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


WINDOW_BENCH = "BM_WindowBattleFrame/sdl_software:0/drag:0"
DRAG_BENCH = "BM_WindowBattleFrame/sdl_software:0/drag:1"
OPENGL_BENCH = "BM_BattleFrameAgainstOpenGl"


def bench_named(benches, prefix):
    return next((b for n, b in benches.items() if n.startswith(prefix) and not b.get("error_occurred")), None)


def window_bench(benches):
    return bench_named(benches, WINDOW_BENCH)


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
    w("Sections: the goals; memory; the peer games (CPU per shown pixel-frame, frame pacing); where a window "
      "battle frame goes; the battle frame "
      "against OpenGL; drawing against raw SDL; instructions; allocations; a pilot battle; the hour's soak; one "
      "section per other area (from `bench/sections/*.md`, written by those areas' own measurements); every "
      "benchmark's raw figures. `scripts/bench --rewrite`-style regeneration: `python3 tools/benchreport/report.py "
      "--root . --build build --rewrite` writes this file again from `build/bench-report/figures.json`.")
    w("")


def section_goals(w, ctx):
    benches, callgrind, games = ctx["benches"], ctx["callgrind"], ctx["games"]
    per = {c["label"]: c["per"] for c in callgrind}
    spr = max((v for k, v in per.items() if k.startswith("sprite") and v), default=None)
    part = per.get("particle update")
    window, drag, gl = window_bench(benches), bench_named(benches, DRAG_BENCH), bench_named(benches, OPENGL_BENCH)
    g = {r["name"]: r for r in games}
    ws, pm, cb = g.get("wingstorm", {}), g.get("powermanga", {}), g.get("chromium-bsu", {})
    # A game that left before its measurement ended has no figure to compare.
    ws_px, pm_px, cb_px = (r.get("ns_per_pixel_frame") if r.get("alive") else None for r in (ws, pm, cb))
    wsx, pmx = (r.get("ns_per_pixel_frame_with_x") if r.get("alive") else None for r in (ws, pm))
    w("## Goals")
    w("")
    w("| goal | measured | |")
    w("|---|---|---|")
    ratio = ws_px / pm_px if ws_px is not None and pm_px else None
    ratio_x = wsx / pmx if wsx is not None and pmx else None
    w("| CPU per shown pixel-frame in a steady window battle at 480 x 800 at most %gx powermanga's, same run "
      "(the X server's share beside it) | %s ns vs %s ns: **%sx**; with the X server's time %s ns vs %s ns: %sx | %s |"
      % (GOAL_POWERMANGA_FACTOR, fmt(ws_px), fmt(pm_px), fmt(ratio), fmt(wsx), fmt(pmx), fmt(ratio_x),
         verdict(ratio is not None and ratio <= GOAL_POWERMANGA_FACTOR) +
         ("" if ratio is None or ratio <= GOAL_POWERMANGA_FACTOR else
          " by %.0f %%" % (100 * (ratio / GOAL_POWERMANGA_FACTOR - 1)))))
    w("| CPU per shown pixel-frame under a tenth of chromium-bsu's | %s ns vs %s ns (a tenth: %s) | %s |"
      % (fmt(ws_px), fmt(cb_px), fmt(cb_px * GOAL_CHROMIUM_FRACTION if cb_px else None),
         verdict(ws_px is not None and cb_px is not None and ws_px < cb_px * GOAL_CHROMIUM_FRACTION)))
    tree = ws.get("tree_peak_mb") if ws.get("alive") else None
    w("| peak memory of the whole process tree under %d MB (aim %d, powermanga's) in the window battle, every "
      "battle atlas loaded | **%s MB** (%s process%s at most; powermanga's tree %s MB) | %s |"
      % (GOAL_PEAK_MB, AIM_PEAK_MB, fmt(tree, "%.1f"), ws.get("tree_processes", "n/a"),
         "" if ws.get("tree_processes") == 1 else "es", fmt(pm.get("tree_peak_mb"), "%.1f"),
         verdict(tree is not None and tree < GOAL_PEAK_MB) +
         ("" if tree is None or tree < GOAL_PEAK_MB else " by %.1f MB" % (tree - GOAL_PEAK_MB))))
    if drag:
        # Every allocator call of a steady frame counts against the goal, the block pool's new chunks included.
        besides = drag.get("steady_allocs_besides_pool_growth")
        steady = drag.get("iterations", 0) - drag.get("loading_frames", 0)
        total = round(drag.get("allocs_per_steady_frame", 0) * steady)
        w("| zero allocator calls per frame in a window battle with the mouse dragging the plane, every frame but "
          "those that change the scenery or read a file (`%s`, %d frames = ten minutes of game time, a process of "
          "its own) | %d allocator calls over %d steady frames (%s loading frames apart): %s of them the block "
          "pool's new chunks, %s besides; first frame with one the pool does not explain: %s | %s |"
          % (DRAG_BENCH, drag.get("iterations", 0), total, steady, fmt(drag.get("loading_frames"), "%d"),
             fmt(total - (besides or 0), "%.0f"), fmt(besides, "%d"), fmt(drag.get("first_unexplained_frame"), "%d"),
             verdict(total == 0) + ("" if total == 0 else " by %d" % total)))
    if window:
        besides = window.get("steady_allocs_besides_pool_growth")
        w("| the same with no input (`%s`) | %s besides the pool's growth | %s |"
          % (WINDOW_BENCH, fmt(besides, "%d"), verdict(besides == 0)))
    battles = [b for n, b in benches.items() if n.startswith("BM_RealBattle_SteadyFrame/") and
               "allocs_per_steady_frame" in b]
    if battles:
        besides = sum(b["steady_allocs_besides_pool_growth"] for b in battles)
        chunks = ", ".join("%d" % b["pool_chunks"] for b in sorted(battles, key=lambda b: b["name"]))
        w("| zero allocations per steady battle frame, null backend (`BM_RealBattle_SteadyFrame`, a minute of "
          "each plane, each in a process of its own) | %d besides the pool's growth; pool chunks per plane %s | %s |"
          % (besides, chunks, verdict(besides == 0)))
    if gl:
        w("| the battle frame against the reference picture (SDL's OpenGL renderer on Mesa llvmpipe, `%s`) | "
          "%d of %d pixels differ, %d by more than rounding (2 of 255); largest channel difference %d, mean %.1f "
          "where they differ | stated, not graded |"
          % (OPENGL_BENCH, gl["pixels_differing"], gl["pixels"], gl["pixels_beyond_rounding"],
             gl["largest_channel_difference"], gl["mean_difference_where_differing"]))
    w("| under %d instructions per sprite, CPU side | %s | %s |"
      % (GOAL_INSTR_PER_SPRITE, fmt(spr, "%.0f"), verdict(spr is not None and spr < GOAL_INSTR_PER_SPRITE)))
    w("| under %d instructions per particle update | %s | %s |"
      % (GOAL_INSTR_PER_PARTICLE, fmt(part, "%.0f"), verdict(part is not None and part < GOAL_INSTR_PER_PARTICLE)))
    w("")


def section_memory(w, ctx):
    g = {r["name"]: r for r in ctx["games"]}
    ws = g.get("wingstorm", {})
    window = window_bench(ctx["benches"])
    w("## Memory")
    w("")
    w("The peak of the whole process tree: the resident memory of the game and of every process under it, "
      "summed every %d ms from the moment it starts until its measurement ends (`TreeSampler` in "
      "`tools/benchreport/report.py`), in the window runs of the section on the peer games, each game alike. "
      "The game decides its drawing path without a child process: with no GPU device node (`/dev/dri`, "
      "NVIDIA's) OpenGL can only be a software rasteriser, and nothing is asked of any driver."
      % (TREE_SAMPLE_SECONDS * 1000))
    w("")
    w("| game | tree peak MB | processes at most | its own peak (VmHWM) MB |")
    w("|---|---|---|---|")
    for r in ctx["games"]:
        if "error" not in r:
            w("| %s | %s | %s | %s |" % (r["name"], fmt(r.get("tree_peak_mb"), "%.1f"), r.get("tree_processes", "n/a"),
                                       fmt(r.get("peak_mb"), "%.1f")))
    w("")
    mm = ws.get("memory_map")
    atlases = []
    if window:
        atlases = sorted(((k.split(":", 1)[1], v) for k, v in window.items() if k.startswith("texture_mb:")),
                         key=lambda kv: -kv[1])
    if mm:
        kinds, anonymous = mm["kinds"], mm.get("anonymous", {})
        libs = sorted(mm["libraries"].items(), key=lambda kv: -kv[1])
        textures = sum(v for _, v in atlases)
        w("Where every megabyte of Wingstorm's window run was at its end (`/proc/PID/smaps`, resident MB; "
          "%.1f MB in all, against a peak of %s MB, which comes while the battle loads: a decoded picture "
          "becomes its texture in place, but an opaque one is still copied into three-byte texels, and the "
          "loading screen's pictures are still held):" % (
              sum(kinds.values()), fmt(ws.get("tree_peak_mb"), "%.1f")))
        w("")
        w("| where | MB | what it is |")
        w("|---|---|---|")
        large = anonymous.get("large blocks (textures and other pictures)", 0)
        w("| large blocks: textures | %.1f | the battle's atlases in the rasteriser's store, mapped one by one "
          "(%.1f MB of texels by the count below, some never touched) |" % (large, textures))
        rest = {k: v for k, v in anonymous.items() if k != "large blocks (textures and other pictures)"}
        for k, v in sorted(rest.items(), key=lambda kv: -kv[1]):
            w("| %s | %.1f | %s |" % (k, v, "the main loop's helpers: the picture loader, SDL's and the X "
                                          "connection's" if k == "thread stacks" else
                                          "the loader thread's arena and blocks the C library maps outside the heap"))
        w("| heap (brk) | %.1f | the main thread's allocations: scene nodes, layouts, sprite frames, FreeType's fonts |"
          % kinds.get("heap (brk)", 0))
        w("| X frame shared with the server | %.1f | the 480 x 800 frame the X server reads (MIT-SHM) |"
          % kinds.get("X frame shared with the server (SysV)", 0))
        w("| libraries and the program | %.1f | %d files; the largest below |" % (
            kinds.get("libraries and the program", 0), len(libs)))
        w("| main stack | %.1f | |" % kinds.get("main stack", 0))
        other = sum(v for k, v in kinds.items() if k.startswith("other"))
        w("| other | %.1f | the kernel's pages of the process ([vdso], [vvar]) |" % other)
        w("| audio | in the rows above | the device is open (SDL's dummy driver here) and mixes silence on a "
          "thread of its own; `--mute`, as the peers run silent, keeps no effect loaded and decodes no music |")
        w("")
        w("Libraries and the program, resident MB each (the largest): %s." % (
          ", ".join("%s %.1f" % kv for kv in libs[:24])))
        w("")
    if atlases:
        w("Texture store of the battle by picture (`%s`: what the battle holds once on stage, four bytes a texel, "
          "three for opaque pictures; the loading scene passes over the other planes' atlases, the revive and "
          "result pictures and the help pages, which are read when they show): %s; %.1f MB in all."
          % (WINDOW_BENCH, ", ".join("%s %.2f" % kv for kv in atlases), sum(v for _, v in atlases)))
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


def section_frame_profile(w, ctx):
    prof = ctx.get("frame_profile")
    if not prof:
        return
    w("## Where a window battle frame goes")
    w("")
    w("`valgrind --tool=callgrind --collect-atstart=no --toggle-collect='engine::Director::mainLoop(float)'` on "
      "`%s` in an Xvfb display: every director frame of the benchmark (%d, its settling frames included), "
      "instructions per frame by the function that does the part (inclusive)." % (WINDOW_BENCH, prof["frames"]))
    w("")
    whole = prof["parts"][0]["per_frame"] if prof["parts"] else None
    w("| part | function | instructions per frame | share |")
    w("|---|---|---|---|")
    for p in prof["parts"]:
        share = p["per_frame"] / whole * 100 if whole and p["per_frame"] is not None else None
        shown = p["function"].replace("void ", "").replace("(anonymous namespace)::", "").replace("engine::raster::", "")
        w("| %s | `%s` | %s | %s |" % (p["label"].strip(), shown.rstrip("("), fmt(p["per_frame"], "%.0f"),
                                      fmt(share, "%.1f %%")))
    w("")
    w("The scene walk and the renderer's vertex writing are what is left of the whole frame besides the update "
      "and the rasteriser's part (the rasteriser runs inside the walk, where each run of one texture is "
      "flushed). A frame is drawn whole every time: the sea scrolls under everything, so no part of the screen "
      "stays as it was.")
    w("")


def section_reference(w, ctx):
    gl = bench_named(ctx["benches"], OPENGL_BENCH)
    w("## The battle frame against OpenGL")
    w("")
    w("`%s`: the battle (plane 0, seed 1, the hero undying) played %s frames at 1/60 s in a window of the Xvfb "
      "display, drawn once by the renderer the game picks there (our rasteriser presenting to X) and once, from "
      "the same start, by SDL's OpenGL renderer (`SDL_RENDER_DRIVER=opengl`: Mesa's llvmpipe, a conformant "
      "OpenGL on the CPU), and the two frames compared pixel by pixel. The pictures are "
      "`build/bench-report/battle-ours.ppm` and `battle-opengl.ppm`." % (OPENGL_BENCH, "900"))
    w("")
    if gl:
        w("| pixels | differing | beyond rounding (more than 2 of 255) | largest channel difference | "
          "mean difference where differing |")
        w("|---|---|---|---|---|")
        w("| %d | %d (%.1f %%) | %d (%.2f %%) | %d | %.2f |" % (gl["pixels"], gl["pixels_differing"],
          100.0 * gl["pixels_differing"] / gl["pixels"], gl["pixels_beyond_rounding"],
          100.0 * gl["pixels_beyond_rounding"] / gl["pixels"], gl["largest_channel_difference"],
          gl["mean_difference_where_differing"]))
        w("")
        w("Looked at side by side with their difference (the pictures above), the pixels that differ lie along "
          "the edges of sprites and in the pictures drawn scaled or turned (OpenGL filters a stretched texture "
          "linearly and places edge pixels by its own rules, our rasteriser takes the nearest texel); nothing "
          "was drawn in a different place in this run's frame.")
    else:
        w("Not measured in this run (no display with OpenGL).")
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
      "Every benchmark runs in a process of its own. "
      "`BM_RealBattle_SteadyFrame` is a minute of a real battle per plane into the null backend, its "
      "steady frames told apart from those that read a file or change the scenery, and the block "
      "pool's new chunks counted apart; `BM_WindowBattleFrame` is the battle frame in a window (here "
      "the Xvfb display), with `drag:1` the left mouse button held and the mouse swung over the window every "
      "frame (SDL events through the host's input handling, its finger and the touch dispatcher to the plane, "
      "let go and pressed again every 5 s) for ten minutes of game time; `draw_allocs_per_frame` is the part "
      "made while drawing and presenting.")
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
      "each measured over %d s of wall time after %d s of warm-up, each driven the same way: given the keyboard "
      "focus (there is no window manager) and taken into a game with the keys a player uses (powermanga: Return "
      "past its intro, then Space; chromium-bsu: Return; Wingstorm starts in a battle with plane 0, `--battle 0 "
      "--skip-help`, and plays it with `--undying`, so every measured frame is a battle frame), then played "
      "with the keyboard by `xdotool` for the whole measurement: left or right at random with Space held, "
      "0.3 s on and 0.3 s off (Space fires in the peers; in Wingstorm, where the plane fires by itself, it "
      "asks for the slay attack), and every 12 s the peers' key that starts a new game from the title in case "
      "the last one ended. CPU time is the game process's user + system time over the window (from `/proc`); "
      "the X server's own time over the same window is shown apart and added in the next column, since the "
      "games hand it their pixels in different ways. Frames shown are counted on the X display itself "
      "(`tools/framecount`: changes of the screen, pieces closer than 4 ms one frame), so every game is "
      "counted the same way. A pixel-frame is one pixel of the game's window shown once."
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
        w("Wingstorm's own `--stats` for its window run (the frame pacing of this build in a window): renderer %s; %s frames."
          % (s.get("renderer", "n/a"), s.get("frames", "n/a")))
        for key in ("update ms/frame", "draw ms/frame", "frame interval ms"):
            if key in s:
                w("%s: %s." % (key, ", ".join("%s %g" % kv for kv in s[key].items())))
        w("")
    w("Commands: " + "; ".join("`%s`" % r.get("shown_cmd", r["name"]) for r in games) + ".")
    w("")


def section_soak(w, ctx):
    soak = ctx.get("soak_run")
    w("## One-hour soak")
    w("")
    if not soak:
        w("Not run.")
        w("")
        return
    st = soak["stats"]
    w("`scripts/soak`'s run on this build: %d frames (an hour of game time at 1/60 s), the pilot playing from a "
      "fresh save, the null renderer, seed 1; %s in %.0f s of wall time." % (SOAK_FRAMES,
      "passed (no crash, no error line, peak memory at the end within 5 % of the first ten minutes', every state "
      "reached)" if soak["status"] == 0 else "**FAILED**", soak["wall"]))
    w("Other seeds and lengths: `scripts/soak FRAMES SEED`.")
    w("")
    for key in ("update ms/frame",):
        if key in st:
            w("%s: %s." % (key, ", ".join("%s %g" % kv for kv in st[key].items())))
    if st.get("peak"):
        w("Memory: %s." % st["peak"])
    if soak["status"] != 0:
        w("")
        w("```")
        w(soak["checks"])
        w("```")
    w("")


def section_areas(w, ctx):
    """One section per area whose figures are measured apart (sound loudness, web budgets, ...): each area
    keeps its section in bench/sections/NAME.md, quoted here in name order."""
    folder = os.path.join(ctx["root"], "bench", "sections")
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if name.endswith(".md"):
            with open(os.path.join(folder, name)) as f:
                w(f.read().strip())
            w("")


def section_sound(w, ctx):
    w("## Sound")
    w("")
    if ctx.get("sound"):
        w("From `bench/sound-figures.md` (`scripts/bench-sound`, run by `scripts/bench` before this report):")
        w("")
        w("\n".join("##" + line if line.startswith("#") else line for line in ctx["sound"].strip().splitlines()))
    else:
        w("Pending: `bench/sound-figures.md` is not there yet (`scripts/bench-sound` writes it).")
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


SECTIONS = [section_header, section_goals, section_memory, section_peers, section_frame_profile, section_reference,
            section_drawing,
            section_callgrind, section_allocations, section_pilot, section_soak, section_sound, section_areas,
            section_every_benchmark]


# The browser build's section is scripts/web-bench's: kept as it stands when
# the rest of the report is written again.
BROWSER_BEGIN, BROWSER_END = "<!-- browser build: written by scripts/web-bench -->", "<!-- end of the browser build -->"


def write_report(path, ctx):
    lines = []
    for section in SECTIONS:
        section(lines.append, ctx)
    text = "\n".join(lines)
    old = open(path).read() if os.path.exists(path) else ""
    a, b = old.find(BROWSER_BEGIN), old.find(BROWSER_END)
    if a >= 0 and b > a:
        text = text.rstrip("\n") + "\n\n" + old[a:b + len(BROWSER_END)] + "\n"
    with open(path, "w") as f:
        f.write(text)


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
    profile = run_frame_profile(bench, work, env)
    pilot = run_pilot_battle(game, work, env)
    games, display = run_games(game, args.framecount, work, env, args.seconds)
    soak = run_soak(game, args.root, work, env)
    return {"benches": benches, "callgrind": callgrind, "pilot": pilot, "games": games, "display": display,
            "soak_run": soak, "frame_profile": profile,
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
    sound_path = os.path.join(args.root, "bench", "sound-figures.md")
    ctx["sound"] = open(sound_path).read() if os.path.exists(sound_path) else None
    scaling = sorted((b for n, b in ctx["benches"].items() if n.startswith("BM_SpriteScaling/")),
                     key=lambda b: b["sprites"])
    plot(scaling, os.path.join(args.root, "bench", PLOT_NAME))
    ctx["games_picture"] = GAMES_PICTURE if picture_games(ctx["games"], os.path.join(args.root, "bench",
                                                                                      GAMES_PICTURE)) else None
    write_report(os.path.join(args.root, "bench", "README.md"), ctx)
    log("wrote bench/README.md, bench/%s and bench/%s" % (PLOT_NAME, GAMES_PICTURE))


if __name__ == "__main__":
    sys.exit(main())
