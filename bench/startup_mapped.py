#!/usr/bin/python3
"""How long after its start the program's main window is on the screen.

Starts the program (no project file, a fresh user) on a private X server, several times, and
watches the server's map events with xev: the splash window is mapped first, then the main
window ("Baymora Version ..."). Prints, for each run and as medians, the milliseconds from the
program's start to the splash and to the main window being mapped.

Usage: startup_mapped.py BAYMORA [RUNS]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MAPPED = re.compile(r"^\s+event 0x[0-9a-f]+, window (0x[0-9a-f]+), override")


def window_name(display, window):
    info = subprocess.run(["xwininfo", "-display", display, "-id", window], capture_output=True, text=True)
    found = re.search(r'xwininfo: Window id: 0x[0-9a-f]+ "(.*)"', info.stdout)
    return found.group(1) if found else ""


def one_run(program, display, home):
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", TMPDIR=home)
    env.pop("QT_QPA_PLATFORM", None)
    watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-display", display, "-root", "-event", "substructure"],
                               stdout=subprocess.PIPE, text=True)
    maps = []  # (milliseconds after the start, window)
    start = [None]
    ready = threading.Event()

    def read():
        # A map event is two lines: "MapNotify event, ...", then the window mapped.
        mapping = False
        for line in watcher.stdout:
            ready.set()
            found = MAPPED.match(line)
            if mapping and found and start[0] is not None:
                maps.append(((time.monotonic() - start[0]) * 1000, found.group(1)))
            mapping = line.startswith("MapNotify")

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    # xev is listening once it reports the mapping of a window of its own making.
    probe = subprocess.Popen(["xev", "-display", display, "-geometry", "1x1+0+0"], stdout=subprocess.DEVNULL)
    ready.wait(30)
    probe.kill()
    probe.wait()
    maps.clear()

    start[0] = time.monotonic()
    run = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    splash = main = None
    deadline = time.monotonic() + 60
    checked = 0
    while main is None and time.monotonic() < deadline:
        time.sleep(0.01)
        for when, window in maps[checked:]:
            name = window_name(display, window)
            if name.startswith("Baymora Version"):
                main = when
            elif name == "Baymora" and splash is None:
                splash = when
            checked += 1
    run.terminate()
    run.wait()
    watcher.kill()
    watcher.wait()
    return splash, main


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    home = tempfile.mkdtemp(prefix="bym-startup-")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = ":" + os.read(read_end, 16).decode().strip()
    try:
        splashes, mains = [], []
        for k in range(runs):
            run_home = os.path.join(home, str(k))
            os.makedirs(run_home)
            splash, shown = one_run(program, display, run_home)
            print(f"run {k + 1}: splash mapped at {splash:.0f} ms, main window at {shown:.0f} ms"
                  if splash is not None and shown is not None else f"run {k + 1}: a window was not seen")
            if splash is not None and shown is not None:
                splashes.append(splash)
                mains.append(shown)
        if mains:
            print(f"median of {len(mains)}: splash mapped at {statistics.median(splashes):.0f} ms, "
                  f"main window at {statistics.median(mains):.0f} ms after the start")
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


main()
