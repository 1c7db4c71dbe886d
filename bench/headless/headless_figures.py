#!/usr/bin/env python3
"""Game seconds per wall second of the real game, headless, in the free town with its traffic.

The same run is timed twice over: once up to the free town, once with a minute of driving
after it (full throttle then braking and reversing, four times over fifteen seconds, which
keeps the car on the town's long eastern road among the traffic). The difference is the
minute alone, start-up and loading left out:

    game seconds per wall second = 60 / (time with the drive - time without it)

Runs of the two alternate, and each time is the median of --runs runs of the whole process
(CPU time of the process, user and system: the machine's other work shows less in it than in
wall time; wall time is printed too).

    bench/headless/headless_figures.py --build build --runs 7
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVE_SECONDS = 60
CYCLE = "key W down\nwait 8s\nkey W up\nkey S down\nwait 7s\nkey S up\n"


def run(game, script, data, content):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    extra = ["--content-dir", content] if content else []
    done = subprocess.run([game, "--headless", "--seed", "1", "--data-dir", data, "--script", script] + extra,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"{script} ended with status {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--game", help="the game binary to time (default: BUILD/game)")
    parser.add_argument("--content-dir", help="the content the game reads (default: the one it was built with)")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    game = os.path.abspath(args.game) if args.game else os.path.join(os.path.abspath(args.build), "game")
    if not os.access(game, os.X_OK):
        sys.exit(f"missing {game}")

    work = tempfile.mkdtemp(prefix="parkline-headless-bench-")
    try:
        with open(os.path.join(HERE, "free_base.txt")) as f:
            base = f.read()
        scripts = {}
        for name, drive in (("arrive", ""), ("drive", CYCLE * (DRIVE_SECONDS // 15))):
            scripts[name] = os.path.join(work, name + ".txt")
            with open(scripts[name], "w") as f:
                f.write(base + drive + "quit\n")
        times = {"arrive": [], "drive": []}
        content = os.path.abspath(args.content_dir) if args.content_dir else None
        run(game, scripts["arrive"], os.path.join(work, "warm"), content)  # files and libraries into the cache
        for i in range(args.runs):
            for name in ("arrive", "drive"):
                times[name].append(run(game, scripts[name], os.path.join(work, f"{name}-{i}"), content))

        def median(name, which):
            return statistics.median(t[which] for t in times[name])

        print(f"runs: {args.runs} of each; load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        for which, label in ((0, "cpu"), (1, "wall")):
            arrive, drive = median("arrive", which), median("drive", which)
            minute = drive - arrive
            print(f"{label:4}  to the town {arrive:.3f} s, with a minute of driving {drive:.3f} s: "
                  f"{DRIVE_SECONDS / minute:.0f} game seconds per {label} second ({minute / (DRIVE_SECONDS * 60) * 1e6:.0f} us a frame)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
