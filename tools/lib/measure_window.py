"""Measures the windowed game the way a player meets it; run through tools/measure-window.

A private virtual display is started on one core and the game on another. The game
is not changed: a small preloaded library (present-stamp.c) writes the steady
clock's time at each present and at each frame's reading of its events. Figures,
each the median of the launches after one warm-up:

  first frame     from just before exec to the return of the first present
  menu CPU        utime+stime of the whole process over 10 s, from 2 s after the
                  first frame, on the main menu
  menu presents   frames shown a second meanwhile (only frames that changed are shown)
  field           a windowed run played by the built-in player (perfect, seed 98):
                  frames and presents a second, CPU, and the intervals between
                  presents over 16.7 ms and over 20 ms. A frame in which nothing
                  on screen changed is not presented (the picture stays); such
                  frames are counted as kept, and an interval that spans them is
                  judged per frame it stands for (two frames in 33.4 ms are two
                  of 16.7 ms)
  allocations     heap blocks the main thread asked for (malloc and its kin, the
                  game's, SDL's and the display libraries' alike) from 1 s after
                  the first frame to the end of the menu's or field's measured
                  time: per frame, and how many frames allocated at all
  allocation sites  with --allocation-sites PREFIX, each launch also writes where
                  the main thread's allocations from 1 s after the first frame came
                  from (call chains, the most frequent first) to PREFIX-menu-N.txt and
                  PREFIX-field-N.txt; finding the chains slows the frames a little
  peak memory     VmHWM of the process at the end of each launch
  headless        whole-process CPU of --headless --autoplay over 36,000 frames
                  (seeds 98 and 99, which the perfect player survives), per frame,
                  and of a start-up alone (one frame, with a new progress file)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def pinned(core):
    return lambda: os.sched_setaffinity(0, {core})


def start_display(core, size, wanted):
    """Starts Xvfb on display number `wanted`, or on the first free one when it is None."""
    read_end, write_end = os.pipe()
    where = [":" + str(wanted)] if wanted is not None else []
    display = subprocess.Popen(
        ["Xvfb"] + where + ["-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), preexec_fn=pinned(core),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        display.kill()
        sys.exit("measure-window: the virtual display (Xvfb) did not start" +
                 (f" on :{wanted} (taken?)" if wanted is not None else ""))
    return display, ":" + number


def process_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def stamps_of(log, kind):
    """The times of one kind of stamp: "P" for presents, "F" for frames."""
    return [time for time, _ in counted_stamps_of(log, kind)]


def counted_stamps_of(log, kind):
    """Each stamp of a kind as (time, the main thread's allocations so far; 0 for presents)."""
    try:
        with open(log) as lines:
            fields = [line.split() for line in lines if line.startswith(kind + " ")]
    except FileNotFoundError:
        return []
    return [(int(field[1]), int(field[2]) if len(field) > 2 else 0) for field in fields]


def allocations_between(frames, start_ns, end_ns):
    """Heap allocations per frame and frames that allocated, over the frames that
    ended within [start_ns, end_ns] (each frame's share is what its main thread
    asked for since the frame before it ended)."""
    inside = [(time, count) for time, count in frames if start_ns <= time <= end_ns]
    if len(inside) < 2:
        return {"allocations/frame": float("nan"), "allocating frames": float("nan")}
    allocating = sum(1 for earlier, later in zip(inside, inside[1:]) if later[1] > earlier[1])
    return {"allocations/frame": (inside[-1][1] - inside[0][1]) / (len(inside) - 1),
            "allocating frames": allocating}


def presents(log):
    return stamps_of(log, "P")


def sleep_until(monotonic_ns):
    delay = (monotonic_ns - time.monotonic_ns()) / 1e9
    if delay > 0:
        time.sleep(delay)


class Launch:
    """One windowed launch of the game with its presents stamped."""

    launched = {}

    def __init__(self, options, display, arguments, part):
        self.work = tempfile.mkdtemp(prefix="parry-measure-")
        self.log = os.path.join(self.work, "presents")
        environment = dict(os.environ, DISPLAY=display, LD_PRELOAD=options.stamp, PARRY_PRESENT_LOG=self.log)
        self.sites = None
        if options.allocation_sites:
            Launch.launched[part] = Launch.launched.get(part, 0) + 1
            self.sites = f"{options.allocation_sites}-{part}-{Launch.launched[part]}.txt"
            environment["PARRY_ALLOCATION_SITES"] = self.sites
        command = [options.binary, "--data-dir", os.path.join(self.work, "data"), "--set", "consentAsked=1"]
        if options.renderer != "auto":
            command += ["--renderer", options.renderer]
        command += arguments
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen(command, env=environment, preexec_fn=pinned(options.game_core),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.first = None
        deadline = self.started + 20 * 10**9
        while time.monotonic_ns() < deadline and self.process.poll() is None:
            stamps = presents(self.log)
            if stamps:
                self.first = stamps[0]
                break
            time.sleep(0.001)
        if self.first is None:
            self.finish()
            sys.exit("measure-window: the game showed no frame (see: " + " ".join(command) + ")")

    def first_frame_ms(self):
        return (self.first - self.started) / 1e6

    def cpu_between(self, start_ns, end_ns):
        sleep_until(start_ns)
        before = process_cpu_seconds(self.process.pid)
        sleep_until(end_ns)
        after = process_cpu_seconds(self.process.pid)
        return (after - before) / ((end_ns - start_ns) / 1e9)

    def finish(self):
        peak = float("nan")
        if self.process.poll() is None:
            peak = peak_memory_mb(self.process.pid)
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        stamps, frames = presents(self.log), counted_stamps_of(self.log, "F")
        shutil.rmtree(self.work, ignore_errors=True)
        if self.sites is not None:
            demangle_in_place(self.sites)
        return peak, stamps, frames


def demangle_in_place(path):
    """C++ names in a file of call chains made readable, when c++filt is at hand."""
    if shutil.which("c++filt") is None or not os.path.exists(path):
        return
    with open(path) as chains:
        text = chains.read()
    readable = subprocess.run(["c++filt"], input=text, capture_output=True, text=True)
    if readable.returncode == 0:
        with open(path, "w") as chains:
            chains.write(readable.stdout)


def window_stamps(stamps, start_ns, end_ns):
    return [stamp for stamp in stamps if start_ns <= stamp <= end_ns]


def measure_menu(options, display):
    launch = Launch(options, display, [], "menu")
    first_frame = launch.first_frame_ms()
    start = launch.first + 2 * 10**9
    end = start + options.menu_seconds * 10**9
    cpu = launch.cpu_between(start, end)
    peak, stamps, frames = launch.finish()
    shown = len(window_stamps(stamps, start, end)) / options.menu_seconds
    allocations = allocations_between(frames, launch.first + 10**9, end)
    return {"first frame ms": first_frame, "menu CPU %": cpu * 100.0, "menu presents/s": shown,
            "menu peak MB": peak, "menu allocations/frame": allocations["allocations/frame"],
            "menu allocating frames": allocations["allocating frames"]}


def measure_field(options, display):
    launch = Launch(options, display, ["--scene", "1", "--autoplay", "--seed", "98"], "field")
    start = launch.first + 2 * 10**9
    end = start + options.field_seconds * 10**9
    cpu = launch.cpu_between(start, end)
    peak, stamps, counted_frames = launch.finish()
    allocations = allocations_between(counted_frames, launch.first + 10**9, end)
    frame_stamps = [time for time, _ in counted_frames]
    shown = window_stamps(stamps, start, end)
    frames = window_stamps(frame_stamps, shown[0], shown[-1]) if shown else []
    if len(shown) < 2 or not frames:
        sys.exit("measure-window: the field showed no frames")
    # Each interval between presents, per frame it stands for: the frames that read
    # their events within it (the presented one's among them).
    intervals, kept, at = [], 0, 0
    for earlier, later in zip(shown, shown[1:]):
        while at < len(frames) and frames[at] <= earlier:
            at += 1
        spanned = 0
        while at < len(frames) and frames[at] < later:
            spanned += 1
            at += 1
        spanned = max(spanned, 1)
        kept += spanned - 1
        intervals += [(later - earlier) / 1e6 / spanned] * spanned
    seconds = (shown[-1] - shown[0]) / 1e9
    return {"field frames/s": len(intervals) / seconds, "field presents/s": (len(shown) - 1) / seconds,
            "field CPU %": cpu * 100.0, "field peak MB": peak,
            "field frames": len(intervals), "field kept frames": kept,
            "field over 16.7 ms": sum(1 for interval in intervals if interval > 16.7),
            "field over 17.5 ms": sum(1 for interval in intervals if interval > 17.5),
            "field over 20 ms": sum(1 for interval in intervals if interval > 20.0),
            "field longest ms": max(intervals),
            "field allocations/frame": allocations["allocations/frame"],
            "field allocating frames": allocations["allocating frames"]}


def headless_cpu(options, arguments):
    work = tempfile.mkdtemp(prefix="parry-measure-")
    command = [options.binary, "--headless", "--data-dir", os.path.join(work, "data")] + arguments
    # The child takes this process's core with it. Pinning it in a preexec_fn instead
    # would make Python fork rather than vfork, and the copied pages of the fork
    # (some milliseconds) would count as the game's start-up.
    own = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {options.game_core})
    try:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.sched_setaffinity(0, own)
    _, status, usage = os.wait4(process.pid, 0)
    shutil.rmtree(work, ignore_errors=True)
    if status != 0:
        sys.exit("measure-window: failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


def measure_headless(options):
    figures = {"headless start-up CPU ms": headless_cpu(options, ["--autoplay", "--frames", "1"]) * 1e3}
    for seed in ("98", "99"):
        seconds = headless_cpu(options, ["--autoplay", "--seed", seed, "--frames", str(options.headless_frames)])
        figures[f"headless seed {seed} us/frame"] = seconds * 1e6 / options.headless_frames
    return figures


def medians(runs):
    return {key: statistics.median(run[key] for run in runs) for key in runs[0]}


def show(title, runs):
    print(title)
    for key, value in medians(runs).items():
        spread = ", ".join(f"{run[key]:.4g}" for run in runs)
        print(f"  {key:28s} {value:10.4g}   ({spread})")
    sys.stdout.flush()


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(prog="measure-window", description=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True, help="the game to measure (tools/measure-window builds and passes it)")
    parser.add_argument("--stamp", required=True,
                        help="the built present-stamp library (tools/measure-window builds and passes it)")
    parser.add_argument("--display-core", type=int, default=1, help="the core the virtual display runs on")
    parser.add_argument("--game-core", type=int, default=2, help="the core the game runs on")
    parser.add_argument("--renderer", default="auto", choices=["auto", "software", "opengl"],
                        help="passed to the game's --renderer")
    parser.add_argument("--launches", type=int, default=3, help="launches measured for each figure (the median is shown)")
    parser.add_argument("--menu-seconds", type=int, default=10, help="seconds of menu CPU measured in each launch")
    parser.add_argument("--field-seconds", type=int, default=60, help="seconds of autoplayed field in each launch")
    parser.add_argument("--headless-frames", type=int, default=36000, help="frames of each headless run")
    parser.add_argument("--size", default="540x960x24", help="the virtual screen, WxHxDEPTH")
    parser.add_argument("--display", type=int, help="the virtual display's number (default: the first free one)")
    parser.add_argument("--allocation-sites", metavar="PREFIX",
                        help="also write where each launch's frames allocated to PREFIX-menu-N.txt, PREFIX-field-N.txt")
    parser.add_argument("--skip", action="append", default=[], choices=["menu", "field", "headless"],
                        help="leave out a part (repeatable)")
    options = parser.parse_args()

    print(f"game on core {options.game_core}, display on core {options.display_core}, "
          f"renderer {options.renderer}; load average {load()}")
    display, name = start_display(options.display_core, options.size, options.display)
    try:
        if "menu" not in options.skip:
            measure_menu(options, display=name)  # warm-up: caches, the font file
            show("main menu (window 540x960)", [measure_menu(options, name) for _ in range(options.launches)])
        if "field" not in options.skip:
            show("field, autoplayed", [measure_field(options, name) for _ in range(options.launches)])
    finally:
        display.terminate()
        display.wait()
    if "headless" not in options.skip:
        show("headless", [measure_headless(options) for _ in range(options.launches)])
    print(f"load average at the end {load()}")


if __name__ == "__main__":
    main()
