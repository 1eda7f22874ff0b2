#!/usr/bin/env python3
"""Prints bench/run's figures: most a ratio of a median against its floor, measured in one run;
the sound's figures that have no floor in their own units.

Takes the medians that bench_score measured in turns with their floors (for reading a score, the
same score read in ten pieces), times the start-up probes in turns, and reads the resident
memory they report, after start-up, after opening the 10 MiB score, and with the sound ready.
The sound probes record the null sink themselves. At rest, the idle probe reports the
processor time of the window with its sound ready. Then, with every core kept busy by a busy
loop of its own: the playback probe reports the largest drift of a 3-minute score, and the
underruns the server logged meanwhile are counted; the bare libpulse client that is the click's
floor plays a minute at each of a row of buffers, from small to large, until one does not run
dry; the click probe and that client at that buffer report each note's latency, run in turns;
and the stop probe reports how long the sound lasts after each 停止.

The listening probe plays notes into the null sink "mic", whose monitor is the default source,
with the program listening, and reports each note's time from its first sample at "mic" to the
chart's mark and the detector's own window and hop; it runs at rest and with every core busy.
The memory probe reports the window's memory while it listens to tones played likewise. The
accuracy probe hears the table of rendered phrases offline and counts the notes written right;
then the table of performances, whose note F-measure it gives beside that of aubionotes on the
same WAV files, and the share of their notes written with exactly their eighths.

Takes the medians that bench_import measured likewise: a 100,000-note MIDI file imported through
the import command, against its ten tenths imported one after the other, and a 200-note tune;
the key ranking of a 1,000,000-note melody against ten of its tenths; the melody list of 40,000
one-note tracks; and the slowest import of a tiny file of an absurd length, and the most memory
one takes.

The groups of figures: score (bench_score's five), startup (start-up and memory), import (the
100,000-note file's ratio and the 200-note tune's milliseconds), idle, playback (underruns and
drift), click, stop, listen (accuracy, note heard to mark, memory while listening) and practice
(the verdicts on performances with faults, once and as passes going faster, a note played to its
token marked, the loop's pass gap for 再生 and for 練習, and the bend meter's latency).

The practice probes: one hears the table of performances with faults offline and judges them as
practice does, and reports the written notes given their true verdict and, for the notes on their
cells, how far the onset and pitch figures came from the truth; the other plays notes into "mic"
along with 練習 and reports each note's time from its first sample at "mic" to its token coloured
in the score, with the detector's window and hop, with every core busy as the listening probe.

The loop probe, with every core busy too, plays a one-bar passage again
and again with 繰り返し on and finds at the null sink, for each pass, the time from the end of the
pass before to its first note, against the bar of count-in between them, and to its first
count-in click; the meter probe plays pairs of notes legato into "mic" with the bend meter open
and reports the time from each change of pitch to the meter naming the new cell.
"""
import argparse
import collections
import contextlib
import json
import os
import re
import statistics
import subprocess
import sys
import time

GROUPS = ("score", "startup", "import", "idle", "playback", "click", "stop", "listen", "practice")
# The buffers the click's floor tries, in milliseconds, smallest first.
FLOOR_BUFFERS_MS = (2, 4, 6, 8, 12, 16, 23, 32, 46, 64, 92, 128)
# The name of that client's stream (bench/tonestream.h), the one stream of the server that is not
# the program's and can run dry.
TONE_STREAM = "bench tone"
# How the server, started with -vvvv, logs a stream that has run dry; a stream drained on
# purpose is logged as a drain instead.
UNDERRUN = re.compile(r"(?:Implicit|Actual) underrun of '(.*)'")


def paired_medians(path):
    """The "measured" and "floor" medians of each paired case, by the case's name, and
    the longest freeze of the window in the cases that report one, in milliseconds."""
    with open(path, encoding="utf-8") as results:
        benchmarks = json.load(results)["benchmarks"]
    for failed in (b for b in benchmarks if b.get("error_occurred")):
        sys.exit(f"{failed['run_name']}: {failed['error_message']}")
    name = lambda b: b["run_name"].split("/")[0]
    return ({name(b): (b["measured"], b["floor"]) for b in benchmarks if "measured" in b},
            {name(b): b["freeze"] for b in benchmarks if "freeze" in b})


def short_tune_ms(path, case="importShortTune"):
    """bench_import's median of a case timed in milliseconds: the 200-note tune by default."""
    with open(path, encoding="utf-8") as results:
        benchmarks = json.load(results)["benchmarks"]
    return next(b["ms"] for b in benchmarks if b["run_name"].split("/")[0] == case)


def case_counter(path, case, counter):
    """A counter of a case of bench_import."""
    with open(path, encoding="utf-8") as results:
        benchmarks = json.load(results)["benchmarks"]
    return next(b for b in benchmarks if b["run_name"].split("/")[0] == case)[counter]


def absurd_lengths(path):
    """bench_import's slowest import of a tiny file of an absurd length, in milliseconds, and the
    most memory one took, in MiB."""
    with open(path, encoding="utf-8") as results:
        benchmarks = json.load(results)["benchmarks"]
    case = next(b for b in benchmarks if b["run_name"].split("/")[0] == "importAbsurdLengths")
    return case["ms"], case["MiB"]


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


def click_latencies(commands, rounds, presses):
    """The latencies of each command's notes, runs of them taken in turns."""
    samples = [[] for _ in commands]
    for _ in range(rounds):
        for command, latencies in zip(commands, samples):
            latencies += probe_marks(*command, presses)["latency-ms"]
    return samples


@contextlib.contextmanager
def busy_cores():
    """Keeps every core this process may run on busy, with a busy loop each at the normal nice
    level, for as long as the block runs."""
    loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"])
             for _ in os.sched_getaffinity(0)]
    try:
        yield len(loops)
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def logged_underruns(log, marks):
    """The streams that the server logged as running dry between the sizes of its log that a
    probe reported, each with how many times."""
    with open(log, "rb") as lines:
        lines.seek(int(marks["log-from"][0]))
        logged = lines.read(int(marks["log-to"][0] - marks["log-from"][0]))
    return collections.Counter(UNDERRUN.findall(logged.decode("utf-8", "replace")))


def floor_buffer(tone, log, seconds):
    """The smallest of FLOOR_BUFFERS_MS at which the bare client plays `seconds` without the
    server logging that its stream ran dry, tried from the smallest up. To keep the search short
    the client stops as soon as libpulse says its stream ran dry, so only the buffer found plays
    the whole time. None when every buffer ran dry."""
    for buffer in FLOOR_BUFFERS_MS:
        marks = probe_marks(tone, "play", buffer, seconds, log)
        dry = logged_underruns(log, marks)[TONE_STREAM]
        played = marks["played-s"][0]
        print(f"  bare client at {buffer} ms (granted {marks['target-ms'][0]:.1f} ms, requests"
              f" of {marks['request-ms'][0]:.1f} ms): {dry} underruns logged and"
              f" {marks['underflows'][0]:.0f} reported to it in {played:.1f} s", file=sys.stderr)
        if dry == 0 and marks["underflows"][0] == 0 and played >= seconds:
            return buffer
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("groups", nargs="*", metavar="GROUP",
                        help=f"the groups of figures to measure, of {', '.join(GROUPS)};"
                             " all of them when none is named")
    parser.add_argument("--results", help="bench_score's JSON output, for the score group")
    parser.add_argument("--import-results",
                        help="bench_import's JSON output, for the import group")
    parser.add_argument("--form", required=True, help="the start-up probe of the main window")
    parser.add_argument("--bare", required=True, help="the start-up probe of the bare window")
    parser.add_argument("--sound", required=True,
                        help="the start-up probe of the main window that waits for its sound")
    parser.add_argument("--score", required=True, help="the 10 MiB score the probes open")
    parser.add_argument("--click", required=True, help="the probe of the chart's click sound")
    parser.add_argument("--tone", required=True,
                        help="the bare libpulse client that is the click sound's floor")
    parser.add_argument("--drift", required=True, help="the probe of a 3-minute playback")
    parser.add_argument("--stop", required=True, help="the probe of 停止")
    parser.add_argument("--idle", required=True, help="the probe of the program at rest")
    parser.add_argument("--listen", required=True,
                        help="the probe of the window listening to notes played into mic")
    parser.add_argument("--listen-memory", required=True,
                        help="the probe of the window's memory while it listens")
    parser.add_argument("--accuracy", required=True,
                        help="the probe that hears the rendered phrases offline")
    parser.add_argument("--practice-accuracy", required=True,
                        help="the probe that judges the performances with faults offline")
    parser.add_argument("--practice-mark", required=True,
                        help="the probe of the window practising along with notes played into mic")
    parser.add_argument("--practised-notes", type=int, default=12,
                        help="notes the practice probe plays in each run")
    parser.add_argument("--pass-gap", required=True,
                        help="the probe of 繰り返し, playing a passage again and again")
    parser.add_argument("--meter", required=True,
                        help="the probe of the bend meter, hearing notes played into mic")
    parser.add_argument("--passes", type=int, default=8, help="passes the loop probe plays")
    parser.add_argument("--listened-notes", type=int, default=12,
                        help="notes the listening probe plays in each run")
    parser.add_argument("--server-log", required=True,
                        help="the log of the sound server, started with -vvvv")
    parser.add_argument("--server-pid", required=True, help="the sound server's process id")
    parser.add_argument("--click-rounds", type=int, default=3,
                        help="runs of the click probe and of its floor, in turns")
    parser.add_argument("--presses", type=int, default=10, help="notes in each of those runs")
    parser.add_argument("--floor-seconds", type=float, default=60,
                        help="how long the floor must play at a buffer without running dry")
    parser.add_argument("--floor-buffer", type=float,
                        help="the floor's buffer in milliseconds, instead of searching for it")
    parser.add_argument("--stops", type=int, default=9, help="stops the stop probe times")
    parser.add_argument("--runs", type=int, default=21, help="start-up runs of each probe")
    parser.add_argument("--memory-runs", type=int, default=3,
                        help="runs of each probe that open the score and report memory")
    args = parser.parse_args()
    groups = set(args.groups or GROUPS)
    if groups - set(GROUPS):
        parser.error(f"no such group: {', '.join(sorted(groups - set(GROUPS)))}")
    if "score" in groups and not args.results:
        parser.error("the score group needs --results")
    if "import" in groups and not args.import_results:
        parser.error("the import group needs --import-results")

    # (name, measured, floor, unit, target)
    figures = []
    freezes = {}
    if "score" in groups:
        times, freezes = paired_medians(args.results)
        figures += [
            ("note entry, long score", *(t / 1e3 for t in times["noteEntry"]), "us per token",
             1.2),
            ("opening a 10 MiB score", *(t / 1e6 for t in times["openScore"]), "ms", 1.3),
            ("saving a 10 MiB score", *(t / 1e6 for t in times["saveScore"]), "ms", 1.3),
            ("reading a 100,000-line score", *(t / 1e6 for t in times["readScore"]), "ms", 1.1),
            ("exporting MusicXML from a 100,000-line score",
             *(t / 1e6 for t in times["exportMusicXml"]), "ms", 1.1),
            ("exporting MusicXML in steps from a 100,000-line score",
             *(t / 1e6 for t in times["exportMusicXmlInSteps"]), "ms", 1.3),
            ("exporting a PDF in steps from a 100,000-line score",
             *(t / 1e6 for t in times["exportPdfInSteps"]), "ms", 1.3),
            ("pasting 100,000 words of Western tab in steps",
             *(t / 1e6 for t in times["pasteWesternTabInSteps"]), "ms", 2.0),
        ]
    if "import" in groups:
        imports, _ = paired_medians(args.import_results)
        figures.append(("importing a 100,000-note MIDI file",
                        *(t / 1e6 for t in imports["importLongTune"]), "ms", 1.1))
        figures.append(("ranking the keys of a 1,000,000-note melody",
                        *(t / 1e6 for t in imports["rankLongMelody"]), "ms", 1.1))
    if "startup" in groups:
        form, bare, with_sound = probe_medians([args.form, args.bare, args.sound], args.runs)
        form_memory, bare_memory = probe_medians([args.form, args.bare], args.memory_runs,
                                                 args.score)
        figures += [
            ("start-up", form["start-up"], bare["start-up"], "ms", 1.3),
            ("start-up with sound", with_sound["start-up"], bare["start-up"], "ms", 1.3),
            ("memory with sound ready", with_sound["rss-opened"] / 1024,
             bare["rss-started"] / 1024, "MiB", 1.5),
            ("memory after start-up", form_memory["rss-started"] / 1024,
             bare_memory["rss-started"] / 1024, "MiB", 1.2),
            ("memory after opening a 10 MiB score", form_memory["rss-opened"] / 1024,
             bare_memory["rss-opened"] / 1024, "MiB", 1.2),
        ]
    # (name, value, target), printed after the ratios; a target that is text says where a value
    # with no target came from
    sound = []
    # (name, value, the least it may be)
    at_least = []
    if "listen" in groups:
        accuracy = probe_marks(args.accuracy)
        right, notes = accuracy["notes-right"][0], accuracy["notes"][0]
        print(f"  listening accuracy: {right:.0f} of {notes:.0f} notes written right",
              file=sys.stderr)
        at_least.append(("listening accuracy, %", 100 * right / notes, 98))
        f_vintrope, f_aubio = accuracy["f-vintrope"][0], accuracy["f-aubionotes"][0]
        print(f"  performances: note F-measure {f_vintrope:.3f} against aubionotes'"
              f" {f_aubio:.3f} on the same WAV files;"
              f" {accuracy['lengths-right'][0]:.0f} of {accuracy['lengths'][0]:.0f} notes"
              f" written with their eighths", file=sys.stderr)
        at_least.append(("note F-measure over the performances", f_vintrope, 0.97))
        sound.append(("note F-measure against aubionotes'", f_vintrope / f_aubio,
                      f"{f_vintrope:.3f} against {f_aubio:.3f}"))
        at_least.append(("lengths right over the performances, %",
                         100 * accuracy["lengths-right"][0] / accuracy["lengths"][0], 95))
        resting = probe_marks(args.listen, args.listened_notes)
        bare_memory, = probe_medians([args.bare], args.memory_runs)
        listening_memory = statistics.median(
            probe_marks(args.listen_memory)["rss-listening"][0] for _ in range(args.memory_runs))
        figures.append(("memory while listening", listening_memory / 1024,
                        bare_memory["rss-started"] / 1024, "MiB", 1.6))
        print(f"  note heard to cell marked at rest: {len(resting['mark-ms'])} notes from"
              f" {min(resting['mark-ms']):.1f} to {max(resting['mark-ms']):.1f} ms, median"
              f" {statistics.median(resting['mark-ms']):.1f} ms", file=sys.stderr)
    if "practice" in groups:
        # The figures of practice; more of its probes add theirs here and in the busy part below.
        judged = probe_marks(args.practice_accuracy)
        right, verdicts = judged["verdicts-right"][0], judged["verdicts"][0]
        print(f"  practice: {right:.0f} of {verdicts:.0f} written notes given their verdict;"
              f" onset figures of {len(judged['onset-error-ms'])} notes off the truth by"
              f" {max(judged['onset-error-ms']):.1f} ms at most, pitch figures by"
              f" {max(judged['cents-error']):.1f} cents at most", file=sys.stderr)
        at_least.append(("practice: judged right, %", 100 * right / verdicts, 99))
        looped = probe_marks(args.practice_accuracy, "passes")
        right, verdicts = looped["verdicts-right"][0], looped["verdicts"][0]
        print(f"  practice as passes, 繰り返し and だんだん速く on: {right:.0f} of {verdicts:.0f}"
              f" written notes given their verdict; {looped['passes-faster'][0]:.0f} passes"
              f" went faster", file=sys.stderr)
        at_least.append(("practice: judged right, the table as passes going faster, %",
                         100 * right / verdicts, 99))
        sound.append(("practice: timing, median error, ms",
                      statistics.median(judged["onset-error-ms"]), 10))
        sound.append(("practice: pitch, median error, cents",
                      statistics.median(judged["cents-error"]), 5))
    if "idle" in groups:
        idle = probe_marks(args.idle, args.server_pid)
        print(f"  idle CPU: the program {idle['cpu-percent'][0]:.2f} % of a core, the sound"
              f" server {idle['server-cpu-percent'][0]:.2f} % over the same 30 s",
              file=sys.stderr)
        idle_figure = ("idle CPU with the sound ready, % of a core", idle["cpu-percent"][0], 0.5)
    busy = groups & {"playback", "click", "stop", "listen", "practice"}
    with busy_cores() if busy else contextlib.nullcontext(0) as cores:
        if busy:
            print(f"  with {cores} busy loops running:", file=sys.stderr)
        if "playback" in groups:
            playback = probe_marks(args.drift, args.server_log)
            underruns = logged_underruns(args.server_log, playback)
            del underruns[TONE_STREAM]
            # A start beside a gap lies uncertainly, by as much as the gap, so the figure is the
            # largest distance of the starts found clearly; but when some were not, it is that
            # of all of them, so that a playback whose starts cannot be found never passes.
            drift = playback["drift-ms" if playback["unclear"][0] == 0 else "all-ms"][0]
            print(f"  playback underruns: {sum(underruns.values())} logged by the server"
                  f" ({', '.join(f'{n} of {s!r}' for s, n in underruns.items()) or 'none'});"
                  f" the recording has {playback['gaps'][0]:.0f} gaps of silence,"
                  f" {playback['gaps-ms'][0]:.1f} ms in all", file=sys.stderr)
            print(f"  playback drift: {playback['drift-ms'][0]:.1f} ms at most over the"
                  f" {playback['notes'][0] - playback['unclear'][0]:.0f} of"
                  f" {playback['notes'][0]:.0f} starts found clearly, median"
                  f" {playback['median-ms'][0]:.1f} ms; {playback['unclear'][0]:.0f} starts had a"
                  f" gap the sink played next to them (matched at"
                  f" {playback['worst-match'][0]:.3f} at worst), and with them the largest"
                  f" distance is {playback['all-ms'][0]:.1f} ms; on the steady clock rather than"
                  f" the sink's, {playback['steady-ms'][0]:.1f} ms", file=sys.stderr)
            sound += [("playback underruns in 3 minutes with both cores busy",
                       sum(underruns.values()), 0),
                      ("playback drift, ms", drift, 5)]
        if "click" in groups:
            if args.floor_buffer:
                buffer, found = args.floor_buffer, "given"
            else:
                found = "found in this run"
                buffer = floor_buffer(args.tone, args.server_log, args.floor_seconds)
                if buffer is None:
                    buffer, found = FLOOR_BUFFERS_MS[-1], "the largest tried: all ran dry"
                    print(f"  the bare client ran dry at every buffer: its floor is taken at"
                          f" the largest, {buffer} ms", file=sys.stderr)
            clicks, floors = click_latencies([[args.click], [args.tone, "notes", buffer]],
                                             args.click_rounds, args.presses)
            figures.append(("click to sound", statistics.median(clicks),
                            statistics.median(floors), "ms", 1.5))
            print(f"  click to sound: {len(clicks)} presses from {min(clicks):.1f} to"
                  f" {max(clicks):.1f} ms, {len(floors)} notes of the bare client at {buffer} ms"
                  f" from {min(floors):.1f} to {max(floors):.1f} ms", file=sys.stderr)
            sound.append(("bare client's buffer, ms", buffer, found))
        if "stop" in groups:
            stops = probe_marks(args.stop, args.stops)["stop-ms"]
            print(f"  stop to silence: {len(stops)} stops from {min(stops):.1f} to"
                  f" {max(stops):.1f} ms", file=sys.stderr)
            sound.append(("stop to silence, ms", statistics.median(stops), 30))
        if "listen" in groups:
            marks = probe_marks(args.listen, args.listened_notes)
            figures.append(("note heard to cell marked", statistics.median(marks["mark-ms"]),
                            marks["floor-ms"][0], "ms", 1.5))
            print(f"  note heard to cell marked: {len(marks['mark-ms'])} notes from"
                  f" {min(marks['mark-ms']):.1f} to {max(marks['mark-ms']):.1f} ms",
                  file=sys.stderr)
        if "practice" in groups:
            marks = probe_marks(args.practice_mark, args.practised_notes)
            figures.append(("practice: note played to token marked",
                            statistics.median(marks["mark-ms"]), marks["floor-ms"][0], "ms", 1.5))
            print(f"  note played to token marked: {len(marks['mark-ms'])} notes from"
                  f" {min(marks['mark-ms']):.1f} to {max(marks['mark-ms']):.1f} ms",
                  file=sys.stderr)
            loop = probe_marks(args.pass_gap, args.passes)
            ratios, clicks = loop["gap-ratio"], loop["click-ms"]
            print(f"  pass gap at {loop['tempo'][0]:.0f} quarter notes a minute:"
                  f" {len(ratios)} passes from {min(ratios):.4f} to {max(ratios):.4f} bars,"
                  f" median {statistics.median(ratios):.4f}; the first count-in click came"
                  f" {min(clicks):.1f} to {max(clicks):.1f} ms after the end of the pass",
                  file=sys.stderr)
            sound.append(("pass gap, end of a pass to the next one's first note against the"
                          " bar of count-in, worst pass", max(ratios), 1.05))
            sound.append(("end of a pass to the next one's first count-in click, ms",
                          round(statistics.median(clicks), 1), "for the record"))
            practised = probe_marks(args.pass_gap, args.passes, "practice")
            ratios, clicks = practised["gap-ratio"], practised["click-ms"]
            print(f"  practice pass gap, 繰り返し on: {len(ratios)} passes from {min(ratios):.4f}"
                  f" to {max(ratios):.4f} bars; the first count-in click came {min(clicks):.1f}"
                  f" to {max(clicks):.1f} ms after the end of the pass", file=sys.stderr)
            sound.append(("practice: end of a pass to the next one's first note time against"
                          " the bar of count-in, worst pass", max(ratios), 1.05))
            sound.append(("practice: end of a pass to the next one's first count-in click, ms",
                          round(statistics.median(clicks), 1), "for the record"))
            meter = probe_marks(args.meter, args.listened_notes)
            print(f"  meter latency: {len(meter['meter-ms'])} changes of pitch from"
                  f" {min(meter['meter-ms']):.1f} to {max(meter['meter-ms']):.1f} ms, against the"
                  f" detector's window and hop of {meter['floor-ms'][0]:.1f} ms;"
                  f" {meter['updates-per-s'][0]:.0f} pitches a second reached the meter",
                  file=sys.stderr)
            sound.append(("meter latency, ms", round(statistics.median(meter["meter-ms"]), 1),
                          "for the record"))
            at_least.append(("meter updates a second", meter["updates-per-s"][0], 20))
    if "idle" in groups:
        sound.append(idle_figure)
    if "import" in groups:
        sound.append(("importing a 200-note tune, ms",
                      round(short_tune_ms(args.import_results), 1), "for the record"))
        sound.append(("showing the list of 40,000 one-note melodies, ms",
                      round(short_tune_ms(args.import_results, "listManyMelodies"), 1), 500))
        sound.append(("listing the 384,000 tunes of a 32 MiB ABC file, ms",
                      round(short_tune_ms(args.import_results, "listManyAbcTunes"), 1), 500))
        sound.append(("showing the list of those 384,000 tunes and scrolling to the last, ms",
                      round(short_tune_ms(args.import_results, "showManyAbcTunes"), 1), 500))
        listed_mib = case_counter(args.import_results, "listManyAbcTunes", "MiB")
        shown_mib = case_counter(args.import_results, "showManyAbcTunes", "MiB")
        print(f"  the list of 384,000 tunes: {shown_mib:.1f} MiB at its peak above the"
              f" {listed_mib:.1f} MiB the tunes hold", file=sys.stderr)
        sound.append(("memory the list of those tunes takes, against what the tunes hold",
                      shown_mib / listed_mib, 1.0))
        sound.append(("melody line and placing of the largest tune an import takes, ms",
                      round(short_tune_ms(args.import_results, "placeLargestTune"), 1), 500))
        slowest, memory = absurd_lengths(args.import_results)
        sound.append(("importing a tiny file of an absurd length, slowest, ms", slowest, 500))
        sound.append(("memory a tiny file of an absurd length takes, MiB", memory, 64))

    for name, measured, floor, unit, _ in figures:
        print(f"  {name}: {measured:.1f} against {floor:.1f} {unit}", file=sys.stderr)
    for name, measured, floor, _, target in figures:
        print(f"{name}: {measured / floor:.2f} (target <= {target})")
    for name, value, target in sound:
        if isinstance(target, str):
            print(f"{name}: {value:g} ({target})")
        elif isinstance(value, int):
            print(f"{name}: {value} (target <= {target})")
        else:
            print(f"{name}: {value:.2f} (target <= {target})")
    for name, value, least in at_least:
        print(f"{name}: {value:.3f} (target >= {least})" if least < 1
              else f"{name}: {value:.1f} (target >= {least})")
    # コピー has no floor worth a ratio: the clipboard takes a text it is given by reference.
    for case, work in (("exportMusicXmlInSteps", "exporting MusicXML"),
                       ("exportPdfInSteps", "exporting a PDF"),
                       ("pasteWesternTabInSteps", "pasting Western tab"),
                       ("copyScore", "copying a 100,000-line score")):
        if case in freezes:
            print(f"longest freeze of the window while {work}, ms: {freezes[case]:.0f}"
                  " (target <= 1000)")


if __name__ == "__main__":
    main()
