#!/usr/bin/env python3
"""Prints bench/run's figures: each a ratio of a median against its floor, measured in one run,
but for the playback drift, which is in milliseconds.

Takes the medians that bench_score measured in turns with their floors (for reading a score, the
same score read in ten pieces), times the start-up probes in turns, and reads the resident
memory they report, after start-up, after opening the 10 MiB score, and with the sound ready.
The sound probes record the null sink themselves: the click probe and its floor report each
note's latency, run in turns, and the playback probe the largest drift of a 3-minute score.
"""
import argparse
import json
import statistics
import subprocess
import sys
import time


def paired_medians(path):
    """The "measured" and "floor" medians of each case of bench_score, by the case's name, and
    the longest freeze of the window in the cases that report one, in milliseconds."""
    with open(path, encoding="utf-8") as results:
        benchmarks = json.load(results)["benchmarks"]
    for failed in (b for b in benchmarks if b.get("error_occurred")):
        sys.exit(f"{failed['run_name']}: {failed['error_message']}")
    name = lambda b: b["run_name"].split("/")[0]
    return ({name(b): (b["measured"], b["floor"]) for b in benchmarks},
            {name(b): b["freeze"] for b in benchmarks if "freeze" in b})


def probe(program, score=None):
    """Runs a start-up probe once: milliseconds to its first painted window, and its marks."""
    start = time.perf_counter_ns()
    child = subprocess.Popen([program] + ([score] if score else []), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    first = child.stdout.readline()
    painted = time.perf_counter_ns()
    # The rest is read through the same buffered stream: readline() may hold more than one line.
    rest = child.stdout.read()
    errors = child.stderr.read()
    child.wait()
    if first != "painted\n" or child.returncode != 0:
        sys.exit(f"{program} failed ({child.returncode}):\n{first}{rest}{errors}")
    marks = {key: int(value) for key, value in (line.split() for line in rest.splitlines())}
    return {"start-up": (painted - start) / 1e6, **marks}


def probe_medians(programs, runs, score=None):
    """Medians of each mark over runs of each program, taken in turns so that a slow spell of the
    machine falls on all of them alike. One run of each comes first, untimed, to fill the disk
    and font caches."""
    for program in programs:
        probe(program, score)
    samples = {program: [] for program in programs}
    for _ in range(runs):
        for program in programs:
            samples[program].append(probe(program, score))
    return [{key: statistics.median(s[key] for s in samples[program])
             for key in samples[program][0]} for program in programs]


def probe_marks(program, *args):
    """Runs a sound probe once: each "key value" line it prints, the values of a key in order."""
    child = subprocess.run([program, *map(str, args)], capture_output=True, text=True)
    if child.returncode != 0:
        sys.exit(f"{program} failed ({child.returncode}):\n{child.stdout}{child.stderr}")
    marks = {}
    for line in child.stdout.splitlines():
        key, value = line.split()
        marks.setdefault(key, []).append(float(value))
    return marks


def click_latencies(programs, rounds, presses):
    """The latencies of each program's notes, runs of them taken in turns."""
    samples = {program: [] for program in programs}
    for _ in range(rounds):
        for program in programs:
            samples[program] += probe_marks(program, presses)["latency-ms"]
    return [samples[program] for program in programs]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results", required=True, help="bench_score's JSON output")
    parser.add_argument("--form", required=True, help="the start-up probe of the main window")
    parser.add_argument("--bare", required=True, help="the start-up probe of the bare window")
    parser.add_argument("--sound", required=True,
                        help="the start-up probe of the main window that waits for its sound")
    parser.add_argument("--score", required=True, help="the 10 MiB score the probes open")
    parser.add_argument("--click", required=True, help="the probe of the chart's click sound")
    parser.add_argument("--noteon", required=True, help="the floor of the click sound")
    parser.add_argument("--drift", required=True, help="the probe of a 3-minute playback")
    parser.add_argument("--click-rounds", type=int, default=3,
                        help="runs of the click probe and of its floor, in turns")
    parser.add_argument("--presses", type=int, default=10, help="notes in each of those runs")
    parser.add_argument("--runs", type=int, default=21, help="start-up runs of each probe")
    parser.add_argument("--memory-runs", type=int, default=3,
                        help="runs of each probe that open the score and report memory")
    args = parser.parse_args()

    times, freezes = paired_medians(args.results)
    form, bare, with_sound = probe_medians([args.form, args.bare, args.sound], args.runs)
    form_memory, bare_memory = probe_medians([args.form, args.bare], args.memory_runs, args.score)
    clicks, noteons = click_latencies([args.click, args.noteon], args.click_rounds, args.presses)
    playback = probe_marks(args.drift)

    # (name, measured, floor, unit, target)
    figures = [
        ("note entry, long score", *(t / 1e3 for t in times["noteEntry"]), "us per token", 1.2),
        ("opening a 10 MiB score", *(t / 1e6 for t in times["openScore"]), "ms", 1.3),
        ("saving a 10 MiB score", *(t / 1e6 for t in times["saveScore"]), "ms", 1.3),
        ("reading a 100,000-line score", *(t / 1e6 for t in times["readScore"]), "ms", 1.1),
        ("exporting MusicXML from a 100,000-line score",
         *(t / 1e6 for t in times["exportMusicXml"]), "ms", 1.1),
        ("exporting MusicXML in steps from a 100,000-line score",
         *(t / 1e6 for t in times["exportMusicXmlInSteps"]), "ms", 1.3),
        ("pasting 100,000 words of Western tab in steps",
         *(t / 1e6 for t in times["pasteWesternTabInSteps"]), "ms", 2.0),
        ("start-up", form["start-up"], bare["start-up"], "ms", 1.3),
        ("start-up with sound", with_sound["start-up"], bare["start-up"], "ms", 1.3),
        ("memory with sound ready", with_sound["rss-opened"] / 1024, bare["rss-started"] / 1024,
         "MiB", 1.5),
        ("memory after start-up", form_memory["rss-started"] / 1024,
         bare_memory["rss-started"] / 1024, "MiB", 1.2),
        ("memory after opening a 10 MiB score", form_memory["rss-opened"] / 1024,
         bare_memory["rss-opened"] / 1024, "MiB", 1.2),
        ("click to sound", statistics.median(clicks), statistics.median(noteons), "ms", 1.2),
    ]
    for name, measured, floor, unit, _ in figures:
        print(f"  {name}: {measured:.1f} against {floor:.1f} {unit}", file=sys.stderr)
    drift = playback["drift-ms"][0]
    print(f"  click to sound: {len(clicks)} presses from {min(clicks):.1f} to {max(clicks):.1f} ms,"
          f" {len(noteons)} bare notes from {min(noteons):.1f} to {max(noteons):.1f} ms",
          file=sys.stderr)
    print(f"  playback drift: {drift:.1f} ms at most over the"
          f" {playback['notes'][0] - playback['unclear'][0]:.0f} of {playback['notes'][0]:.0f}"
          f" starts found clearly, median {playback['median-ms'][0]:.1f} ms;"
          f" {playback['unclear'][0]:.0f} starts had a gap the sink played next to them"
          f" (matched at {playback['worst-match'][0]:.3f} at worst), and with them the largest"
          f" distance is {playback['all-ms'][0]:.1f} ms; on the steady clock rather than the"
          f" sink's, {playback['steady-ms'][0]:.1f} ms", file=sys.stderr)
    for name, measured, floor, _, target in figures:
        print(f"{name}: {measured / floor:.2f} (target <= {target})")
    print(f"playback drift, ms: {drift:.2f} (target <= 5)")
    for case, work in (("exportMusicXmlInSteps", "exporting MusicXML"),
                       ("pasteWesternTabInSteps", "pasting Western tab")):
        print(f"longest freeze of the window while {work}, ms: {freezes[case]:.0f}"
              " (target <= 250)")


if __name__ == "__main__":
    main()
