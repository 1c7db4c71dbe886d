#!/usr/bin/env python3
"""Whole-program figures of the game in a real window on the software renderer.

  start-up   process start to the menu's first frame shown (the state line the game prints
             after it), beside the floor: a bare SDL program that opens a GL 3.3 window, clears
             and swaps once, and prints "shown"
  driving    the median frame over the last ten seconds of driving at 1280x720, from the
             driver's own frame-time dump (GALLIUM_HUD), for the free town and career level 1
  memory     the resident size of the process (VmRSS) at the menu's first frame, and after ten
             seconds of driving (the state line the scripts print there), beside the floor's, and
             the floor's again when it draws one triangle before its swap; each script's runs
             share a data folder after one run not counted, as a player's later runs do (the
             first run of all compiles the renderer's programs, and holds more)

Runs of the game and of the floor alternate, and every figure is the median of --runs runs,
so a machine whose speed drifts still compares like with like. Without a DISPLAY the script
starts Xvfb at 1280x720 for the length of the run.

  bench/window/window_figures.py --build build --runs 5
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def run_timed(command, env, cwd, marker):
    """Seconds to the first output line starting with `marker`, and the resident MiB of the
    process at that moment (what it holds then, not the peak of its loading); the run's other
    output is dropped."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    shown = None
    resident = None
    for line in process.stdout:
        if shown is None and line.startswith(marker):
            shown = time.perf_counter() - start
            resident = resident_mib(process.pid)
    _, status, _ = os.wait4(process.pid, 0)
    stderr = process.stderr.read().decode(errors="replace")
    process.stdout.close()
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(command)} ended with status {code}:\n{stderr}")
    if shown is None:
        sys.exit(f"{' '.join(command)} never printed {marker!r}")
    return shown, resident


def frame_times(dump_dir):
    path = os.path.join(dump_dir, "frametime_(ms)")
    with open(path) as f:
        return [float(line.split()[0]) for line in f if line.strip()]


def last_seconds(frames_ms, seconds):
    """The frames of the last `seconds` of the run."""
    kept, total = [], 0.0
    for ms in reversed(frames_ms):
        if total >= seconds * 1000.0:
            break
        kept.append(ms)
        total += ms
    return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding game and bench_bare_window")
    parser.add_argument("--game", help="the game binary to time (default: BUILD/game)")
    parser.add_argument("--content-dir", help="the content the game reads (default: the one it was built with)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--display", default=":71", help="display number for Xvfb when DISPLAY is unset")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    game = os.path.abspath(args.game) if args.game else os.path.join(build, "game")
    floor = os.path.join(build, "bench_bare_window")
    for binary in (game, floor):
        if not os.access(binary, os.X_OK):
            sys.exit(f"missing {binary}: build the game and the bench_bare_window target first")

    env = dict(os.environ)
    xvfb = None
    if not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            sys.exit("no DISPLAY and no Xvfb (Debian package xvfb)")
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env["DISPLAY"] = args.display

    # A window's adverts would ask for consent over the menu and show cards while driving: the
    # silent host takes every call and shows nothing, as headless runs do. A build from before
    # the adverts has no such option.
    usage = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
    quiet = ["--advert-host", "silent"] if "--advert-host" in usage else []

    work = tempfile.mkdtemp(prefix="parkline-window-bench-")
    try:
        def game_command(script, data):
            content = ["--content-dir", os.path.abspath(args.content_dir)] if args.content_dir else []
            return [game, "--seed", "1", "--width", "1280", "--height", "720", "--data-dir",
                    os.path.join(work, data), "--script", os.path.join(HERE, script)] + content + quiet

        start, floor_start, menu_mib, floor_mib, triangle_mib = [], [], [], [], []
        # One run of each first, not counted: the files and the driver come into the cache.
        run_timed(game_command("menu.txt", "menu"), env, build, b'{"scene"')
        run_timed([floor], env, build, b"shown")
        for _ in range(args.runs):
            wall, mib = run_timed(game_command("menu.txt", "menu"), env, build, b'{"scene"')
            start.append(wall)
            menu_mib.append(mib)
            wall, mib = run_timed([floor], env, build, b"shown")
            floor_start.append(wall)
            floor_mib.append(mib)
            triangle_mib.append(run_timed([floor, "--triangle"], env, build, b"shown")[1])

        drives = {}
        for name, script in (("free town", "drive_free.txt"), ("career 1", "drive_career1.txt")):
            medians, peaks = [], []
            # Every run of a script plays in the same data folder, and one run first is not
            # counted: the game keeps its linked programs there, so the figures are those of a
            # player's second run and later ones, as the menu's are.
            data = f"drive-{os.path.splitext(script)[0]}"
            run_timed(game_command(script, data), env, build, b'{"scene"')
            for run in range(args.runs):
                dump = os.path.join(work, f"hud-{script}-{run}")
                os.makedirs(dump)
                hud = dict(env, GALLIUM_HUD="frametime", GALLIUM_HUD_VISIBLE="false", GALLIUM_HUD_DUMP_DIR=dump)
                _, mib = run_timed(game_command(script, data), hud, build, b'{"scene"')
                medians.append(statistics.median(last_seconds(frame_times(dump), 10.0)))
                peaks.append(mib)
            drives[name] = (medians, peaks)

        def spread(values, unit, digits):
            return (f"{statistics.median(values):.{digits}f} {unit} "
                    f"(min {min(values):.{digits}f}, max {max(values):.{digits}f})")

        print(f"runs: {args.runs} of each; load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        print(f"start -> menu on screen   game  {spread(start, 's', 3)}")
        print(f"                          floor {spread(floor_start, 's', 3)}")
        print(f"resident at the menu      game  {spread(menu_mib, 'MiB', 1)}")
        print(f"                          floor {spread(floor_mib, 'MiB', 1)}")
        print(f"                          floor with one triangle drawn {spread(triangle_mib, 'MiB', 1)}")
        for name, (medians, peaks) in drives.items():
            print(f"median driving frame      {name:<9} {spread(medians, 'ms', 2)}")
            print(f"resident after 10 s       {name:<9} {spread(peaks, 'MiB', 1)}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
