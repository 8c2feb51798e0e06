#!/usr/bin/env python3
"""Whole starts of the program itself, as a person meets them, on a desktop.

Starts build/app/vardelo in turn on an empty card file and on one of 32,767 cards, each in a
fresh home of its own, under the X server of $DISPLAY (or a new Xvfb with openbox when there
is none), and prints, as medians and as ratios full / empty:

- the processor time of the whole process (every thread) until it is idle, once the card
  window is on the screen;
- its peak memory;

and the processor time and peak memory of the empty start against a window of plain Qt widgets
with the same controls (bench/minimal_qt_window), which ends by itself once idle.

The program is ended with SIGTERM once idle, so that what its ending costs is not counted.
Usage: bench/start_up_process.py [--runs N] [BUILD_FOLDER]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CARD_WINDOW = "^Vardelo    zuravozovi$"
MOST_CARDS = 32767
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def window_shown(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def make_home(root, cards, bench):
    folder = os.path.join(root, "data", "vardelo")
    os.makedirs(folder)
    os.makedirs(os.path.join(root, "config"))
    path = os.path.join(folder, "contacts.hat")
    if cards:
        subprocess.run([bench, "--write-card-file", str(cards), path], check=True)
    else:
        open(path, "wb").close()
    return root


def minimal_window(bench):
    """(cpu ms until idle, peak MB) of the plain Qt window with the same controls, a process
    that ends by itself once idle."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    child = subprocess.Popen([bench, "--minimal-window", "1"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = 0
    if status != 0:
        sys.exit("the plain Qt window did not end well")
    return (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def one_start(program, home, window):
    """(cpu ms until idle, peak MB) of one start. The first card itself is timed inside the
    program by start_up_bench: from outside, only the window's mapping shows, which comes
    before the card window's first paint."""
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), QT_QPA_PLATFORM="xcb")
    made = time.monotonic()
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    while not window_shown(window):
        if child.poll() is not None or time.monotonic() - made > 30:
            sys.exit(f"{program} ended or showed no window")
    # Idle: no processor time taken for a while.
    last, still = cpu_ticks(child.pid), time.monotonic()
    while time.monotonic() - still < 0.3:
        time.sleep(0.02)
        now = cpu_ticks(child.pid)
        if now != last:
            last, still = now, time.monotonic()
    child.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = 0
    return (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def with_display():
    """The X server to run on: $DISPLAY, or a new Xvfb with openbox, stopped at exit."""
    if os.environ.get("DISPLAY"):
        return []
    display = ":93"
    servers = [subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    os.environ["DISPLAY"] = display
    for _ in range(100):
        if subprocess.run(["xdotool", "getdisplaygeometry"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            break
        time.sleep(0.05)
    servers.append(subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL))
    time.sleep(0.5)
    return servers


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("build", nargs="?", default="build")
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build, "app", "vardelo"))
    bench = os.path.abspath(os.path.join(args.build, "bench", "start_up_bench"))
    servers = with_display()
    root = tempfile.mkdtemp(prefix="vardelo-start-")
    try:
        homes = {"empty": make_home(os.path.join(root, "empty"), 0, bench),
                 "full": make_home(os.path.join(root, "full"), MOST_CARDS, bench)}
        runs = {name: [] for name in homes}
        minimal = []
        one_start(program, homes["empty"], CARD_WINDOW)  # the libraries in memory first
        for _ in range(args.runs):
            for name, home in homes.items():
                runs[name].append(one_start(program, home, CARD_WINDOW))
            minimal.append(minimal_window(bench))
        for i, what in enumerate(["cpu until idle (ms)", "peak (MB)"]):
            empty = statistics.median(r[i] for r in runs["empty"])
            full = statistics.median(r[i] for r in runs["full"])
            print(f"{what:22} empty {empty:8.1f}  full {full:8.1f}  full/empty {full / empty:5.3f}")
        for i, what in enumerate(["cpu until idle (ms)", "peak (MB)"]):
            empty = statistics.median(r[i] for r in runs["empty"])
            plain = statistics.median(m[i] for m in minimal)
            print(f"{what:22} empty {empty:8.1f}  plain Qt window {plain:8.1f}  "
                  f"empty/plain {empty / plain:5.3f}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
        for server in reversed(servers):
            server.terminate()


if __name__ == "__main__":
    main()
