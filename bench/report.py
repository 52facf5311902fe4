#!/usr/bin/env python3
"""Writes docs/benchmarks.md from the results scripts/bench gathered in one folder.

    report.py RESULTS_DIR OUTPUT.md

RESULTS_DIR holds frames.json and draw.json (Google Benchmark's JSON), the bench_process lines
startup_headless.json, startup_window.json, battle_<n>_<run>.json with the program's output in
battle_<n>_<run>.out, thirty_battles.json, profile_battle_1.json (bench/callgrind_top.py) and
machine.json. A missing file leaves its section saying why.
"""
import json
import re
import sys
from pathlib import Path

FRAME_BUDGET_MS = 1000.0 / 60
# Battle 1's profile before the built-in player's look-ups went through the scene's lists per
# type (kept beside this script, made by callgrind_top.py from that commit's build).
PROFILE_BEFORE = Path(__file__).parent / "profiles" / "battle_1_before.json"


def load(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return None


def medians(bench_json):
    """{(kind, arg): median aggregate} from a Google Benchmark run with repetitions, or from
    single runs when there were none."""
    found = {}
    if not bench_json:
        return found
    for b in bench_json.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # "Frame/1000/iterations:600/repeats:5", "Draw/1080x1920/100/manual_time"
        parts = [p for p in b["run_name"].split("/") if ":" not in p and p != "manual_time"]
        found[(parts[0], "/".join(parts[1:]))] = b
    return found


def ms(value):
    if value is None:
        return "–"
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 1:
        return f"{value:.2f}"
    return f"{value:.3f}"


def ratio(a, b):
    return f"{a / b:.1f}x" if a and b else "–"


def tail(run):
    """p99 over p50 of one run's single frames."""
    p50, p99 = run.get("p50_ms"), run.get("p99_ms")
    return f"{p99 / p50:.1f}x" if p50 and p99 else "–"


def frames_section(frames, process):
    runs = medians(frames)
    ns = sorted({int(arg) for kind, arg in runs if kind == "Frame"})
    if not ns:
        return ["The frame benchmark did not run (see scripts/bench's output)."]
    lines = [
        "| enemies | our frame, mean | p50 | p95 | p99 | p99 / p50 (ours, floor) | "
        "of a 60 Hz frame | physics floor | floor, enemies moved by place | ours / floor | "
        "bodies (ours / floor) | projectiles | behaviours |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for n in ns:
        frame = runs.get(("Frame", str(n)), {})
        floor = runs.get(("Floor", str(n)), {})
        teleport = runs.get(("FloorTeleport", str(n)), {})
        ours = frame.get("real_time")
        bare = floor.get("real_time")
        lines.append(
            f"| {n:,} | {ms(ours)} ms | {ms(frame.get('p50_ms'))} ms | "
            f"{ms(frame.get('p95_ms'))} ms | {ms(frame.get('p99_ms'))} ms | "
            f"{tail(frame)}, {tail(floor)} | "
            f"{ours / FRAME_BUDGET_MS * 100:.0f}% | {ms(bare)} ms | "
            f"{ms(teleport.get('real_time'))} ms | {ratio(ours, bare)} | "
            f"{frame.get('bodies', 0):,.0f} / {floor.get('bodies', 0):,.0f} | "
            f"{frame.get('projectiles', 0):.0f} | {frame.get('behaviours', 0):,.0f} |"
        )
    battle = runs.get(("Battle10", ""))
    if battle:
        lines.append(
            f"| battle 10 (the game's scene) | {ms(battle.get('real_time'))} ms | "
            f"{ms(battle.get('p50_ms'))} ms | {ms(battle.get('p95_ms'))} ms | "
            f"{ms(battle.get('p99_ms'))} ms | {tail(battle)} | "
            f"{battle['real_time'] / FRAME_BUDGET_MS * 100:.1f}% | | | | | | "
            f"{battle.get('behaviours', 0):,.0f} |"
        )
    lines.append("")
    big, small = ("Frame", "10000"), ("Frame", "1000")
    if big in runs and small in runs:
        ours = runs[big]["real_time"] / runs[small]["real_time"]
        line = f"Scaling from 1,000 to 10,000 enemies (10x the work): our frame costs **{ours:.1f}x**"
        fb, fs = runs.get(("Floor", "10000")), runs.get(("Floor", "1000"))
        if fb and fs:
            floor_growth = fb["real_time"] / fs["real_time"]
            line += (f", the physics floor {floor_growth:.1f}x, so ours grows "
                     f"{ours / floor_growth:.2f}x as fast as the floor's")
        lines.append(line + " (10x would be linear).")
    if process:
        lines += ["", f"Peak resident memory of the whole benchmark process (its largest battle, "
                      f"{max(ns):,} enemies): {process['max_rss_kib'] / 1024:.0f} MiB."]
    return lines


def draw_section(draw):
    runs = medians(draw)
    if not runs:
        return ["The draw benchmark did not run (it needs xvfb-run; see scripts/bench's output)."]
    lines = [
        "| window | enemies | drawn frame p50 | p95 | of a 60 Hz frame | draw (rasterise) p50 "
        "| present p50 | first frame (sprites rasterised) | renderer |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    for (kind, arg), b in sorted(runs.items(), key=lambda kv: (kv[0][1].split("/")[1] == "0",
                                                                 -int(kv[0][1].split("x")[0]))):
        if kind != "Draw":
            continue
        size, enemies = arg.split("/")
        p50 = b.get("p50_ms")
        lines.append(
            f"| {size} | {enemies} | {ms(p50)} ms | {ms(b.get('p95_ms'))} ms | "
            f"{p50 / FRAME_BUDGET_MS * 100:.0f}% | {ms(b.get('draw_p50_ms'))} ms | "
            f"{ms(b.get('present_p50_ms'))} ms | {ms(b.get('first_frame_ms'))} ms | "
            f"{b.get('label', '')} |"
        )
    return lines


def battle_line(out_path):
    """The built-in player's first JSON line, or None."""
    lines = battle_lines(out_path)
    return lines[0] if lines else None


def game_seconds(line):
    for key, value in line.items():
        if re.search("second", key, re.IGNORECASE) and isinstance(value, (int, float)):
            return float(value)
    return None


def median(values):
    values = sorted(values)
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


def battle_runs(results, name):
    """(wall seconds of each run, processor seconds of each run, peak resident KiB over the
    runs, the player's line) of the runs `name`_<run> whose player printed its line."""
    walls, cpus, rss, line = [], [], 0, None
    for probe_path in sorted(results.glob(f"{name}_*.json")):
        probe = load(probe_path)
        printed = battle_line(probe_path.with_suffix(".out"))
        if not probe or not printed:
            continue
        walls.append(probe["median_ms"] / 1000)
        cpus.append(probe.get("median_cpu_ms", 0) / 1000)
        rss = max(rss, probe["max_rss_kib"])
        line = printed
    return walls, cpus, rss, line


BATTLES = (
    ("battle_1", "1, fresh save"),
    ("battle_10", "10, reached by play"),
    ("disk_battle_1", "1, fresh save on the disk"),
)


def headless_section(results, machine):
    lines = []
    rows = []
    one_battle_rss = 0
    for name, title in BATTLES:
        walls, cpus, rss, line = battle_runs(results, name)
        if not walls:
            continue
        if name == "battle_1":
            one_battle_rss = rss
        seconds = game_seconds(line)
        wall, cpu = median(walls), median(cpus)
        speed = f"**{seconds / wall:,.0f}x**" if seconds else "–"
        cpu_speed = f"{seconds / cpu:,.0f}x" if seconds and cpu else "–"
        shown = "–" if seconds is None else f"{seconds:g}"
        rows.append(f"| {title} | {shown} | {ms(wall * 1000)} ms | {speed} | "
                    f"{ms(cpu * 1000)} ms | {cpu_speed} | {len(walls)} | "
                    f"{rss / 1024:.1f} MiB | `{json.dumps(line)}` |")
    if rows:
        lines += [
            "Battles of the real scene (assets/scenes/main.json) played by the built-in player, "
            "each run a whole process: `shipguard --headless --autoplay --battles 1 --seed 1`. "
            "Battle 1 starts from a fresh save (none at all), so the run includes the save's "
            "creation, the menu and the wheel; battle 10 from a copy of the save the player left "
            "once it had won battles 1 to 9 (one battle a process, the n-th with `--seed n`, so that "
            "a lost battle is played again differently), with the statistics and coins it earned. The wall time is the whole process, median of the runs; the "
            "processor time (user and system) is the same runs' median, the wall time less the "
            "waits for a core on a busy machine. Game seconds are the player's own figure. Peak "
            "resident memory is the largest of the runs. "
            + ("The saves of the first two rows live in a memory file system (/dev/shm): a "
               "fresh save's creation and the game's flushes wait for the disk (fdatasync), "
               "which the last row shows." if machine.get("saves_in_memory") else ""),
            "",
            "| battle | game seconds | wall time | game seconds per wall second | processor "
            "time | per processor second | runs | peak resident memory | the player's line |",
            "|---|---:|---:|---:|---:|---:|---:|---:|---|",
        ] + rows
    if machine.get("battle10_pending"):
        lines += ["", f"**Pending** for battle 10: {machine['battle10_pending']}."]
    elif len(rows) < 2:
        why = machine.get("autoplay_pending") or "the built-in player printed no battle line"
        lines.append(f"**Pending** for the battles missing above: {why}.")
        standin = load(results / "battle_standin.json")
        if standin:
            seconds = machine.get("standin_seconds", 0)
            wall = standin["median_ms"] / 1000
            lines += [
                "",
                f"Stand-in until then: the four-tank test battle (tests/scenes/tanks_all.json, "
                f"two waves and the victory), `--headless --run-for {seconds:g}`: "
                f"{ms(standin['median_ms'])} ms of wall time for {seconds:g} game seconds, "
                f"**{seconds / wall:,.0f}x** real time; peak resident memory "
                f"{standin['max_rss_kib'] / 1024:.1f} MiB.",
            ]
    thirty = load(results / "thirty_battles.json")
    played = battle_lines(results / "thirty_battles.out")
    if thirty and one_battle_rss:
        rss = thirty["max_rss_kib"]
        won = sum(1 for line in played if line.get("result") == "victory")
        lines += [
            "",
            f"Thirty battles in one process (`--battles 30 --seed 1`, a fresh save; {len(played)} "
            f"battle lines, {won} victories, every one a scene reload): peak resident memory "
            f"{rss / 1024:.1f} MiB against {one_battle_rss / 1024:.1f} MiB for battle 1 alone, "
            f"**{(rss / one_battle_rss - 1) * 100:+.1f}%**; wall time {ms(thirty['median_ms'])} ms.",
        ]
    return lines


def battle_lines(out_path):
    """Every JSON line the built-in player printed."""
    try:
        text = out_path.read_text()
    except OSError:
        return []
    found = []
    for raw in text.splitlines():
        if raw.strip().startswith("{"):
            try:
                found.append(json.loads(raw))
            except ValueError:
                continue
    return found


def profile_section(results):
    before, after = load(PROFILE_BEFORE), load(results / "profile_battle_1.json")
    if not after:
        return ["The profile did not run (it needs valgrind; see scripts/bench's output)."]
    lines = [
        "Where the instructions of the headless battle 1 go (the whole process as above, "
        "`valgrind --tool=callgrind`, counts inclusive of everything a function calls, the "
        "process's own scaffolding left out; bench/callgrind_top.py). Instruction counts are "
        "steady on a busy machine, unlike times.",
        "",
    ]
    for profile in (before, after):
        if not profile:
            continue
        lines += [
            f"{profile['label']}: **{profile['total_ir'] / 1e6:,.0f} million instructions**.",
            "",
            "| share | instructions | function |",
            "|---:|---:|---|",
        ]
        for e in profile["entries"]:
            lines.append(f"| {e['share'] * 100:.1f}% | {e['ir'] / 1e6:,.1f} M | `{e['function']}` |")
        lines.append("")
    if before:
        lines.append(f"The whole process: {before['total_ir'] / after['total_ir']:.1f}x fewer "
                     "instructions than before.")
    return lines


def startup_section(results, machine):
    scene = machine.get("menu_scene", "?")
    lines = [
        f"From process start to its exit after the first frame of the menu "
        f"(`--run-for 0.0166`, one 1/60 s frame), scene `{scene}`"
        + (" (a stand-in: the game's own scene is not there yet)" if machine.get("menu_standin") else "")
        + ". Median of the runs.",
        "",
        "| mode | median | fastest | runs | peak resident memory | shared libraries |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for mode, name, libraries in (
            ("headless (`shipguard`)", "startup_headless.json", "libraries_headless"),
            ("window (`shipguard` handing over to `shipguard-window`; Xvfb, software renderer, "
             "sprites rasterised)", "startup_window.json", "libraries_window")):
        probe = load(results / name)
        count = machine.get(libraries) or "–"
        if probe and probe.get("status") == 0:
            lines.append(f"| {mode} | {ms(probe['median_ms'])} ms | {ms(probe['min_ms'])} ms | "
                         f"{probe['runs']} | {probe['max_rss_kib'] / 1024:.1f} MiB | {count} |")
        else:
            lines.append(f"| {mode} | did not run | | | | |")
    return lines


def main():
    results, output = Path(sys.argv[1]), Path(sys.argv[2])
    machine = load(results / "machine.json") or {}
    frames = load(results / "frames.json")
    draw = load(results / "draw.json")
    doc = [
        "# Benchmarks",
        "",
        "Written by `scripts/bench` (do not edit by hand; run it again). "
        f"Run on {machine.get('date', '?')}, commit `{machine.get('commit', '?')}`, on a machine "
        f"with **{machine.get('cores', '?')} cores** ({machine.get('cpu', '?')}), load average "
        f"{machine.get('load', '?')} at the start. Release build (`-O3`, no sanitizers). "
        "Every figure of a table comes from this one run; times are medians of the repetitions "
        "(each repetition's figure is its mean frame unless the column says p50/p95/p99, the "
        "median and 95th and 99th percentiles of single frames), so ratios compare like with "
        "like; the frame benchmarks' repetitions run interleaved in a random order. The "
        "machine is shared: compare ratios rather than absolute times across runs.",
        "",
        "## Frame cost of the stress battle",
        "",
        "The full headless engine frame (`bench/bench_frames`, `Frame/N`): first frames, physics "
        "ticks (0.02 s each, 5 in 6 frames), contacts, pointer, frame ticks, routines, tweens, "
        "particles, destruction, with the game's own behaviours in `bench/scenes/stress.json`: "
        "all four tanks deployed and upgraded (fast fire, magazines of 200, 0.5 s cooldowns), "
        "their projectiles, hit sparks, muzzle flashes, explosions, flying coins, the experience "
        "bar, the wallet, the base and the stop line. N enemies (a quarter of them walkers that "
        "stop and shoot, the rest rockets that crash into the base) fill a column 8 units wide at "
        "1.25 per square unit above the tanks. They come as a spawner makes them, a few each "
        "frame over the first two seconds, each at its own speed (0.5 to 1.5 times its "
        "template's); each one killed or crashed is replaced at the column's top, so N holds and "
        "10x the enemies is 10x the field. `Battle10` is one frame of the game's own scene "
        "(`assets/scenes/main.json`) a minute into battle 10, reached by the built-in player "
        "playing from a fresh save (seed 1) until it has won battle 9; the player's own turn "
        "after each frame is not timed.",
        "",
        "The physics floor (`Floor/N`) is the same bodies (a snapshot of the battle after its "
        "3 s warm-up: shapes, layer filters, trigger flags) and motions (enemies walking down, "
        "projectiles at their velocity) in bare Box2D, stepped at the same rate with the same "
        "iterations (`PhysicsWorld::kVelocityIterations`, `kPositionIterations`). "
        "`FloorTeleport/N` moves the enemies by setting their place before each tick instead, "
        "as the game does (an enemy walks by its position), to show that choice's cost inside "
        "Box2D; the engine hands such a move to Box2D as a lead velocity as well "
        "(engine/physics/PhysicsWorld.cpp), which spares most of that cost while every contact "
        "begins on the same tick (`bench/bench_contact_ticks` compares whole battles with and "
        "without it), and leaves the placement out where the lead already took the body to "
        "its object's new place and Box2D would keep it exactly as it is.",
        "",
    ]
    doc += frames_section(frames, load(results / "frames_process.json"))
    doc += ["", "## Headless speed", ""] + headless_section(results, machine)
    doc += ["", "## Where the headless run's time goes", ""] + profile_section(results)
    doc += ["", "## Start-up", ""] + startup_section(results, machine)
    doc += [
        "",
        "## Drawing",
        "",
        "The front end's cost of one drawn frame (`bench/bench_draw`, through `app::FrameDrawer` "
        "in a real window) of the stress battle with 100 enemies (about seventy in view with "
        "their health bars, the four tanks firing, projectiles and effects) under "
        "`xvfb-run -s \"-screen 0 1080x1920x24\"` with `SDL_RENDER_DRIVER=software`. "
        "\"Draw\" is the walk of the scene and the rasterising (SDL's queue flushed), "
        "\"present\" the copy to the window, the X server's share: on X11 the front end turns "
        "SDL's framebuffer acceleration off (app/frontend/SdlSession.cpp), so the software "
        "renderer's surface goes to the window as an X shared-memory image; with it on "
        "(`SDL_FRAMEBUFFER_ACCELERATION=1`), SDL uploads the surface as an OpenGL texture each "
        "frame, which Mesa's llvmpipe does on the CPU under Xvfb. The 0-enemy row is the same "
        "field without enemies (background, tanks, labels).",
        "",
    ] + draw_section(draw)
    doc += [
        "",
        "## Reproducing and finding where the time goes",
        "",
        "`scripts/bench` builds `build/bench` (Release, `SHIPGUARD_BENCH=ON`) and runs all of "
        "the above; the programs take Google Benchmark's options (`--benchmark_filter=Frame/1000`). "
        "To see where a frame's time goes: `perf record -e cpu-clock --call-graph dwarf "
        "build/bench/bench/bench_frames --benchmark_filter=Frame/10000` then "
        "`perf report --children`, or, where perf has no counters, "
        "`valgrind --tool=callgrind` on the same command (instruction counts, steady on a busy "
        "machine).",
        "",
    ]
    doc += kept_section(output, "Where the stress frame's time goes")
    doc += kept_section(output, "Where the drawn frame's time went")
    doc += kept_section(output, "Browser")
    output.write_text("\n".join(doc))


def kept_section(output, title):
    """A section written by hand or by another program (the page test, tests/web, writes
    "Browser"; a callgrind profile is too slow for this run), kept as it is."""
    if not output.exists():
        return []
    text = output.read_text()
    start = text.find("\n## " + title)
    if start < 0:
        return []
    end = text.find("\n## ", start + 1)
    return text[start + 1 : end if end >= 0 else len(text)].rstrip("\n").split("\n") + [""]


if __name__ == "__main__":
    main()
