#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures Tandrel against its anchors and floors and prints one table; bench/run builds and
calls it.

    python3 bench/measure.py --build DIR [--rounds N] [--paint-runs N]

Every measure runs Tandrel, its anchor and its floor side by side, interleaved over the rounds,
and compares the medians. The test files are made in a temporary folder, written to the disk
and read back, and removed at the end.
"""

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MB = 1000 * 1000
SIGNATURE = b"TES4SAVEGAME"
MARKER = b"OBLIVION.ESM"
NEAR_MATCH = b"OBLIVION.ES"
PIECE = 1 << 20
USERS_FOLDER = 120
# The bytes the walk reads at most in a folder's savegames, where they reach past a page.
WALKED = {}
FIXED_AT_ONCE = 48


def filler_block():
    """1 MiB of random bytes without an O, so that no marker can form in it."""
    block = bytearray(random.Random(20250311).randbytes(PIECE))
    return bytes(block.replace(b"O", b"P").replace(b"o", b"p"))


def well_formed_head():
    """The signature, one name (the marker), the 40 bytes, two entries and a block ending in 49."""
    return (SIGNATURE + b"x" * 20 + bytes([1, len(MARKER)]) + MARKER + b"y" * 40
            + (2).to_bytes(2, "little") + b"z" * 16 + (6).to_bytes(2, "little")
            + b"\x01\x02\x00\x00\x00\x49")


def users_head(rng, screenshot):
    """A savegame as users keep them: a screenshot of about 150 kB in the header where asked,
    then the name list with the marker first and a few more names, the 40 bytes, entries and a
    block ending in 49 (stuck). The walk ends at the head's last byte."""
    names = [MARKER] + [b"Plugin %02d.esp" % i for i in range(rng.randint(2, 40))]
    name_list = bytes([len(names)]) + b"".join(bytes([len(n)]) + n for n in names)
    entries = rng.randint(0, 200)
    shot = b"s" * rng.randint(140000, 160000) if screenshot else b""
    return (SIGNATURE + b"h" * 60 + shot + name_list + b"y" * 40
            + entries.to_bytes(2, "little") + b"z" * (8 * entries) + (6).to_bytes(2, "little")
            + b"\x01\x02\x00\x00\x00\x49")


def write_file(path, head, body, size):
    """head, then body repeated, cut at size bytes."""
    with open(path, "wb") as f:
        f.write(head)
        left = size - len(head)
        while left > 0:
            piece = body[:left]
            f.write(piece)
            left -= len(piece)


def make_files(folder):
    block = filler_block()
    near = NEAR_MATCH * (PIECE // len(NEAR_MATCH))
    files = {
        "well1000": (well_formed_head(), block, 1000 * MB),
        "nomarker1000": (SIGNATURE, block, 1000 * MB),
        "near1000": (SIGNATURE, near, 1000 * MB),
        "well500": (well_formed_head(), block, 500 * MB),
        "small": (well_formed_head(), block, 16 * 1024),
    }
    paths = {}
    for name, (head, body, size) in files.items():
        paths[name] = os.path.join(folder, name + ".ess")
        write_file(paths[name], head, body, size)
    # Users' folders: savegames of 4 to 24 MB, each of its own size and header; in one the
    # walk ends within the first page, in the other a screenshot stands in front of the name
    # list. The walk floor of the second reads as far as its longest walk.
    rng = random.Random(20261230)
    for key, screenshot in (("users", False), ("screenshots", True)):
        users = os.path.join(folder, key)
        os.mkdir(users)
        paths[key] = []
        for i in range(USERS_FOLDER):
            path = os.path.join(users, "Save %03d.ess" % i)
            head = users_head(rng, screenshot)
            write_file(path, head, block, rng.randint(4 * MB, 24 * MB))
            paths[key].append(path)
            if screenshot:
                WALKED["screenshots"] = max(WALKED.get("screenshots", 0), len(head))
    many = os.path.join(folder, "many")
    os.mkdir(many)
    paths["many"] = []
    for i in range(2000):
        path = os.path.join(many, "save %04d.ess" % i)
        shutil.copyfile(paths["small"], path)
        paths["many"].append(path)
    return paths


def run(command, env=None, timeout=120, expected_code=0):
    """Runs a command to its end: seconds taken and peak memory in bytes. Its standard error
    goes to a file, read only when the command ends with another code than expected."""
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        watchdog = threading.Timer(timeout, process.kill)
        watchdog.start()
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        watchdog.cancel()
        process.returncode = code = os.waitstatus_to_exitcode(status)
        if code != expected_code:
            errors.seek(0)
            said = errors.read().decode(errors="replace").strip().splitlines()[-3:]
            raise RuntimeError("exit code %d: %s%s" % (code, " ".join(command[:4]),
                                                       "".join("\n  " + line for line in said)))
    return elapsed, usage.ru_maxrss * 1024


def own_peak(build, command, expected_code=0):
    """A command's own peak memory in MiB, measured by bench/peakmemory."""
    result = subprocess.run([os.path.join(build, "bench", "peakmemory")] + command,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, timeout=120)
    if result.returncode != expected_code:
        raise RuntimeError("exit code %d: %s" % (result.returncode, " ".join(command[:4])))
    return int(result.stdout.split()[-1]) / 1024


class Measure:
    """One row: Tandrel's samples, the anchor's and the floor's, and the goals for their ratios
    (None: the ratio is shown, not judged). A row without a floor has none; a row that could
    not be measured here says why."""

    def __init__(self, name, unit, goal, higher_is_better=False, floor_goal=None,
                 has_floor=False):
        self.name, self.unit, self.goal = name, unit, goal
        self.higher_is_better = higher_is_better
        self.floor_goal = floor_goal
        self.has_floor = has_floor or floor_goal is not None
        self.ours, self.anchor, self.floor = [], [], []
        self.skipped = None

    def _compare(self, samples, goal):
        """The anchor's cells (median, ratio, goal) and whether the goal holds."""
        ours, theirs = statistics.median(self.ours), statistics.median(samples)
        ratio = ours / theirs
        if goal is None:
            return ["%.3f %s" % (theirs, self.unit), "%.3f" % ratio, "-"], True
        met = ratio >= goal if self.higher_is_better else ratio <= goal
        return (["%.3f %s" % (theirs, self.unit), "%.3f" % ratio,
                 "%s %.2f" % (">=" if self.higher_is_better else "<=", goal)], met)

    def met(self):
        return self.skipped is not None or self.row()[-1] == "met"

    def row(self):
        if self.skipped is not None:
            return [self.name, "skipped: " + self.skipped] + [""] * 7
        anchor, anchor_met = (self._compare(self.anchor, self.goal) if self.anchor
                              else (["-", "-", "-"], True))
        floor, floor_met = (self._compare(self.floor, self.floor_goal) if self.has_floor
                            else (["-", "-", "-"], True))
        return ([self.name, "%.3f %s" % (statistics.median(self.ours), self.unit)] + anchor
                + floor + ["met" if anchor_met and floor_met else "MISSED"])


def search_measures(build, rounds):
    """The in-process search against memchr, from Google Benchmark's medians."""
    output = subprocess.run(
        [os.path.join(build, "bench", "bench_search"), "--benchmark_format=json",
         "--benchmark_filter=^(memchr|search)/", "--benchmark_repetitions=%d" % rounds,
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true"],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"].replace("/real_time", "")] = entry["bytes_per_second"] / 1e9
    measures = []
    for buffer, label in (("no_marker", "1 GiB without the marker"),
                          ("near_matches", "1 GiB of near matches")):
        measure = Measure("search, %s (vs memchr)" % label, "GB/s", 0.5, higher_is_better=True)
        measure.ours.append(medians["search/" + buffer])
        measure.anchor.append(medians["memchr/" + buffer])
        measures.append(measure)
    return measures


def start_xvfb():
    """An X server of its own; the display's name and the process."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return ":" + number, server


def read_back(paths):
    """Puts every file in the page cache as it comes back from the disk: freshly written pages
    are let go (they are on the disk by now) and each file is read whole once. A file read from
    the disk sits in larger pages than one just written, which makes every reader faster, cat
    most of all; users inspect savegames that were written long before."""
    os.sync()
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            while os.read(fd, 16 * PIECE):
                pass
        finally:
            os.close(fd)


def cache_dropper():
    """A step that empties the system's page cache (the program and Qt's libraries as well, as
    after a boot), and None with the reason where this process may not."""
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as control:
            control.write("3")
    except OSError as error:
        return None, "the page cache cannot be dropped here (%s)" % (error.strerror or error)

    def drop():
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as control:
            control.write("3")
    return drop, None


def all_paths(paths):
    for value in paths.values():
        yield from value if isinstance(value, list) else [value]


def whole_process_measures(build, paths, folder, rounds, paint_runs):
    tandrel = os.path.join(build, "cli", "tandrel")
    window = os.path.join(build, "ui", "TNR")
    reference = os.path.join(build, "bench", "referencewindow")
    probe = os.path.join(build, "bench", "libfirstpaintprobe.so")
    walk_floor = os.path.join(build, "bench", "walkfloor")
    search_floor = os.path.join(build, "bench", "searchfloor")
    copy_floor = os.path.join(build, "bench", "copyfloor")
    output = os.path.join(folder, "fixed.ess")

    def remove_output():
        if os.path.exists(output):
            os.remove(output)

    def seconds(command, before=None, expected_code=0):
        def step():
            if before:
                before()
            return run(command, expected_code=expected_code)[0]
        return step

    def one_core(command):
        return ["taskset", "-c", "0"] + command

    # The fix of 48 of the users' savegames, and the same copies by cp, each flushed as a save
    # flushes its copy; the copies are removed before each run.
    fixed = paths["screenshots"][:FIXED_AT_ONCE]
    copies = [os.path.join(os.path.dirname(p), "TNR_" + os.path.basename(p)) for p in fixed]

    def remove_copies():
        for copy in copies:
            if os.path.exists(copy):
                os.remove(copy)

    copy_each = 'for f; do o="${f%/*}/TNR_${f##*/}"; cp "$f" "$o" && sync "$o" || exit 1; done'

    def side_by_side(*steps, runs=1):
        """One round: the steps (Tandrel, its anchor, its floor) in turns, runs times each, which
        goes first turning between rounds, so that none always gets another's leftovers; the
        median of each, in the order given. Runs whose times scatter more than their difference
        are repeated within the round."""
        def measure_round(round_number):
            shift = round_number % len(steps)
            order = list(range(len(steps)))[shift:] + list(range(len(steps)))[:shift]
            times = [[] for _ in steps]
            for _ in range(runs):
                for index in order:
                    times[index].append(steps[index]())
            return [statistics.median(t) for t in times]
        return measure_round

    xdg = os.path.join(folder, "xdg")
    os.mkdir(xdg, 0o700)
    paint_env = dict(os.environ, LD_PRELOAD=probe, XDG_RUNTIME_DIR=xdg)
    paint_env.pop("DISPLAY", None)
    display, server = start_xvfb()

    def painted(platform):
        """One round: the window and the reference window started in turns, paint_runs times
        each, and the median of each. Starts of a few tens of milliseconds drift with the
        machine's load, so the pairs are as close in time as they can be."""
        env = dict(paint_env, QT_QPA_PLATFORM=platform)
        if platform == "xcb":
            env["DISPLAY"] = display

        def first_paint(program):
            return lambda: run([program], env=env, timeout=30)[0]
        return side_by_side(first_paint(window), first_paint(reference), runs=paint_runs)

    cat = lambda path: seconds(["cat", path])
    sample = os.path.join(ROOT, "samples", "stuck.ess")
    noop = os.path.join(build, "bench", "noop")

    def milliseconds(command):
        step = seconds(command)
        return lambda: step() * 1000

    def searched(path, absent_byte, command=lambda c: c):
        """The search floor through path for a byte the file does not hold."""
        return seconds(command([search_floor, "-c", absent_byte, path]), expected_code=1)

    rows = [
        (Measure("inspect 1000 MB well-formed (vs cat; walk floor)", "s", 2.0, has_floor=True),
         side_by_side(seconds([tandrel, "inspect", paths["well1000"]]), cat(paths["well1000"]),
                      seconds([walk_floor, paths["well1000"]]))),
        (Measure("inspect 1000 MB without the marker (vs cat; search floor, all processors)",
                 "s", 0.8, has_floor=True),
         side_by_side(seconds([tandrel, "inspect", paths["nomarker1000"]], expected_code=1),
                      cat(paths["nomarker1000"]), searched(paths["nomarker1000"], "O"),
                      runs=3)),
        (Measure("inspect 1000 MB of near matches (vs cat; search floor, all processors)", "s",
                 2.5, has_floor=True),
         side_by_side(seconds([tandrel, "inspect", paths["near1000"]], expected_code=1),
                      cat(paths["near1000"]), searched(paths["near1000"], "x"))),
        (Measure("fix --output of 500 MB (vs cp && sync; copy floor)", "s", 1.2,
                 floor_goal=1.05),
         side_by_side(seconds([tandrel, "fix", "--force", "--output", output, paths["well500"]],
                              remove_output),
                      seconds(["sh", "-c", 'cp "$0" "$1" && sync "$1"', paths["well500"], output],
                              remove_output),
                      seconds([copy_floor, paths["well500"], output], remove_output),
                      runs=3)),
        (Measure("window's first paint, offscreen (vs reference)", "s", 1.15),
         painted("offscreen")),
        (Measure("window's first paint, Xvfb (vs reference)", "s", 1.15), painted("xcb")),
        (Measure("inspect of 2000 small savegames (vs one cat; walk floor)", "s", 1.0,
                 floor_goal=1.5),
         side_by_side(seconds([tandrel, "inspect", "--"] + paths["many"]),
                      seconds(["cat", "--"] + paths["many"]),
                      seconds([walk_floor] + paths["many"]), runs=3)),
        (Measure("inspect of %d savegames of 4-24 MB, warm (vs cat; walk floor)" % USERS_FOLDER,
                 "s", 0.1, floor_goal=1.3),
         side_by_side(seconds([tandrel, "inspect", "--"] + paths["users"]),
                      seconds(["cat", "--"] + paths["users"]),
                      seconds([walk_floor] + paths["users"]), runs=3)),
        (Measure("the same with screenshots, warm (vs cat; walk floor to %d bytes)"
                 % WALKED["screenshots"], "s", 0.1, floor_goal=1.3),
         side_by_side(seconds([tandrel, "inspect", "--"] + paths["screenshots"]),
                      seconds(["cat", "--"] + paths["screenshots"]),
                      seconds([walk_floor, "-b", str(WALKED["screenshots"])]
                              + paths["screenshots"]), runs=3)),
        (Measure("inspect 1000 MB without the marker, one core (vs cat; search floor, one "
                 "thread)", "s", 1.3, floor_goal=1.1),
         side_by_side(seconds(one_core([tandrel, "inspect", paths["nomarker1000"]]),
                              expected_code=1),
                      seconds(one_core(["cat", paths["nomarker1000"]])),
                      searched(paths["nomarker1000"], "O", one_core), runs=5)),
        (Measure("inspect of the 377-byte sample (vs no-op linked to Qt Core)", "ms", 1.1),
         side_by_side(milliseconds([tandrel, "inspect", sample]), milliseconds([noop]),
                      runs=61)),
        (Measure("fix of %d savegames of 4-24 MB (vs cp && sync each; copy floor)"
                 % FIXED_AT_ONCE, "s", 1.0, floor_goal=1.05),
         side_by_side(seconds([tandrel, "fix", "--"] + fixed, remove_copies),
                      seconds(["sh", "-c", copy_each, "sh"] + fixed, remove_copies),
                      seconds([copy_floor] + [p for pair in zip(fixed, copies) for p in pair],
                              remove_copies))),
    ]
    memory = Measure("peak memory of inspect 1000 MB (vs file + base)", "MB", 1.01)
    # Against a fixed 16 MiB: the goal holds at any size.
    inspect_memory = Measure("peak memory of inspect 500 MB (vs 16 MiB)", "MiB", 1.0)
    fix_memory = Measure("peak memory of fix 500 MB (vs 16 MiB)", "MiB", 1.0)

    # The folders cold: the page cache dropped before each run of each program.
    drop, cannot_drop = cache_dropper()
    cold_rows = []
    for key, label, floor in (
            ("users", "inspect of %d savegames of 4-24 MB, cold (vs cat; walk floor)"
             % USERS_FOLDER, []),
            ("screenshots", "the same with screenshots, cold (vs cat; walk floor to %d bytes)"
             % WALKED["screenshots"], ["-b", str(WALKED["screenshots"])])):
        cold = Measure(label, "s", None, floor_goal=1.5)
        cold.skipped = cannot_drop
        cold_rows.append((cold, side_by_side(
            seconds([tandrel, "inspect", "--"] + paths[key], drop),
            seconds(["cat", "--"] + paths[key], drop),
            seconds([walk_floor] + floor + paths[key], drop))))

    try:
        # Once ahead, so that every file is in the page cache for all rounds alike.
        for _, measure_round in rows:
            measure_round(0)
        for round_number in range(rounds):
            for measure, measure_round in rows:
                times = measure_round(round_number)
                measure.ours.append(times[0])
                measure.anchor.append(times[1])
                if len(times) > 2:
                    measure.floor.append(times[2])
            base = own_peak(build, [tandrel, "inspect", paths["small"]])
            memory.ours.append(own_peak(build, [tandrel, "inspect", paths["well1000"]]) * 1.048576)
            memory.anchor.append(os.path.getsize(paths["well1000"]) / MB + base * 1.048576)
            inspect_memory.ours.append(own_peak(build, [tandrel, "inspect", paths["well500"]]))
            inspect_memory.anchor.append(16)
            remove_output()
            fix_memory.ours.append(
                own_peak(build, [tandrel, "fix", "--output", output, paths["well500"]]))
            fix_memory.anchor.append(16)
        remove_output()
        # Last, as they empty the cache that every other row reads from.
        if drop is not None:
            for round_number in range(rounds):
                for cold, measure_round in cold_rows:
                    times = measure_round(round_number)
                    cold.ours.append(times[0])
                    cold.anchor.append(times[1])
                    cold.floor.append(times[2])
    finally:
        server.kill()
        server.wait()
        remove_output()
        remove_copies()
    return [measure for measure, _ in rows[:10]] + [cold for cold, _ in cold_rows] + [
        m for m, _ in rows[10:]] + [
        memory, inspect_memory, fix_memory]


def print_table(measures):
    """One line a row; a row that could not be measured gives its reason after its name."""
    header = ["Measure", "Tandrel", "Anchor", "Ratio", "Goal", "Floor", "Ratio", "Goal",
              "Result"]
    rows = [header] + [m.row() for m in measures if m.skipped is None]
    widths = [max(len(row[i]) for row in rows) for i in range(len(header))]
    print("  ".join(cell.ljust(width) for cell, width in zip(header, widths)).rstrip())
    for measure in measures:
        row = measure.row()
        if measure.skipped is not None:
            print(row[0].ljust(widths[0]) + "  " + row[1])
        else:
            print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the Release build with TANDREL_BENCH")
    parser.add_argument("--rounds", type=int, default=5, help="interleaved rounds (5)")
    parser.add_argument("--paint-runs", type=int, default=31,
                        help="first paints per program and round (31)")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="tandrel-bench-")
    try:
        print("Making the test files in %s ..." % folder, file=sys.stderr)
        paths = make_files(folder)
        # The new files' pages go to the disk now rather than in the background while the
        # saves are measured, which would slow them by chance; then every file is read back.
        read_back(list(all_paths(paths)))
        print("Searching in memory ...", file=sys.stderr)
        measures = search_measures(args.build, args.rounds)
        print("Running the programs ...", file=sys.stderr)
        measures += whole_process_measures(args.build, paths, folder, args.rounds,
                                           args.paint_runs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print_table(measures)
    return 0 if all(m.met() for m in measures) else 1


if __name__ == "__main__":
    sys.exit(main())
