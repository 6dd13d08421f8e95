#!/usr/bin/env python3
"""Judges the reports that a sanitizer run wrote, after the run.

The sanitizers' own suppressions match a pattern against every frame of a report and print
nothing of what they suppress, so a leak or race of this program's own code below a system
library's frame (every window handler runs below GLib's main loop) would pass unseen. The
runs therefore suppress nothing themselves: each process writes its reports into a folder,
and this script applies the suppression files to them:

- a report of a kind that no file can suppress (memory errors, undefined behaviour) fails;
- a leak or race report fails unless an entry of its kind ("leak:", "race:", "deadlock:",
  "mutex:", "thread:", "signal:") matches the top frame of one of its access stacks (the
  leaked block's allocation, the racing accesses, the mutex operations; the first frame
  outside the sanitizer's own): like the sanitizers, an entry without "*" matches a frame
  whose text (function, file or module) contains it, but only at the top, so an entry names
  where the known report happens, not every stack that passes through a library;
- a matched report still fails when it shows that the program's own code (src/) is at fault:
  a frame of src/ at the top of an access stack, or, for a leak, a frame of src/ reached
  from the top before the stack leaves the library that made the block (the program asked
  that library for the memory and kept it). Frames further down are callers of another
  library: the toolkit's caches fill while the program's windows are made, whatever they do.
  With the sanitizers' default (fast) unwinder an allocation stack mostly ends in the first
  library built without frame pointers, so what it cannot show is not judged.

  sanitizer_reports.py --root REPO REPORT_FOLDER SUPPRESSION_FILE...
Prints every failing report whole and a count of the suppressed ones per entry; exits 1
when a report failed.
"""

import argparse
import fnmatch
import os
import re
import sys
from collections import Counter

FRAME = re.compile(r"^\s*#(\d+)\s+(.*)$")
# The sanitizers' own frames (interceptors, allocator) are never the code at fault.
RUNTIME = re.compile(r"libsanitizer/|/lib(?:asan|tsan|lsan|ubsan)\.so|\(lib(?:asan|tsan|lsan|ubsan)\.so")
# Stacks that say where something was made, not who touched it.
CONTEXT = re.compile(r"created at|created by|allocated by|Location is|previously allocated|freed by thread|synchronized via sleep")
TSAN_KINDS = [
    ("data race", "race"),
    ("heap-use-after-free", "race"),
    ("lock-order-inversion", "deadlock"),
    ("thread leak", "thread"),
    ("signal", "signal"),
    ("mutex", "mutex"),
]


class Report:
    def __init__(self, source, kind, lines):
        self.source = source
        self.kind = kind  # None: no file may suppress it
        self.lines = lines
        self.stacks = []  # (is access stack, [frame texts top first])
        header = ""
        frames = []
        for line in lines:
            match = FRAME.match(line)
            if match:
                frames.append(match.group(2))
                continue
            if frames:
                self.stacks.append((not CONTEXT.search(header), frames))
                frames = []
            if line.strip():
                header = line
        if frames:
            self.stacks.append((not CONTEXT.search(header), frames))


def parse(path):
    """The reports of one log file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    reports = []
    current = None

    def close():
        if current is not None:
            reports.append(Report(path, current[0], current[1]))

    for line in lines:
        text = re.sub(r"^==\d+==", "", line)
        leak = re.match(r"^(Direct|Indirect) leak of ", text)
        tsan = re.match(r"^WARNING: ThreadSanitizer: (.*)", text)
        other = re.match(r"^(ERROR|WARNING): \w+Sanitizer: (.*)", text) or re.search(r" runtime error: ", text)
        if leak:
            close()
            current = ("leak", [line])
        elif tsan:
            close()
            kind = next((k for words, k in TSAN_KINDS if words in tsan.group(1)), None)
            current = (kind, [line])
        elif other and "detected memory leaks" not in text:
            close()
            current = (None, [line])
        elif re.match(r"^(SUMMARY: |={10,}$)", text):
            close()
            current = None
        elif current is not None:
            current[1].append(line)
    close()
    return reports


def read_suppressions(paths):
    entries = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#") or ":" not in line:
                    continue
                kind, pattern = line.split(":", 1)
                if kind != "called_from_lib":
                    entries.append((kind, pattern))
    return entries


def matches(pattern, frame):
    return fnmatch.fnmatchcase(frame, "*" + pattern + "*")


SOURCE = re.compile(r"(\S+\.(?:cpp|cc|c|h|hpp)):\d+")


def is_own(frame, root):
    """A frame of the program's own source folder. The file is named as the compiler was
    given it: relative to the build folder, through a batch file's folder, or below another
    clone whose objects the compiler cache served; it counts when the same file exists
    below this clone's src/."""
    for path in SOURCE.findall(frame):
        parts = os.path.normpath(path).split("/")
        for index, part in enumerate(parts[:-1]):
            if part == "src" and os.path.isfile(os.path.join(root, "src", *parts[index + 1:])):
                return True
    return False


MODULE = re.compile(r"\((?:[^()]*/)?([^/()]+\.so[.\d]*)\+0x")


def module(frame):
    """The shared library of a frame, or None for the program's own executable."""
    match = MODULE.search(frame)
    return match.group(1) if match else None


def judge(report, entries, root):
    """The matching entry, or None; and why the report fails, or None."""
    if report.kind is None:
        return None, "no suppression applies to this kind of report"
    stacks = [[f for f in frames if not RUNTIME.search(f)] for access, frames in report.stacks if access]
    stacks = [frames for frames in stacks if frames]
    entry = next(((kind, pattern) for kind, pattern in entries
                  if kind == report.kind and any(matches(pattern, frames[0]) for frames in stacks)), None)
    if entry is None:
        return None, "no suppression entry matches the top of an access"
    if any(is_own(frames[0], root) for frames in stacks):
        return entry, "the program's own code (src/) made an access of the suppressed report"
    if report.kind == "leak":
        # Memory that a library function handed to its caller belongs to the caller: a frame
        # of src/ reached before the stack leaves that library made the leak.
        for frames in stacks:
            library = module(frames[0])
            for frame in frames[1:]:
                if is_own(frame, root):
                    return entry, "the program's own code (src/) asked the library for the leaked block"
                other = module(frame)
                if other is not None and other != library:
                    break
    return entry, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("folder")
    parser.add_argument("suppressions", nargs="+")
    args = parser.parse_args()
    entries = read_suppressions(args.suppressions)
    root = os.path.realpath(args.root)
    used = Counter()
    failed = 0
    for name in sorted(os.listdir(args.folder)):
        path = os.path.join(args.folder, name)
        if not os.path.isfile(path) or name.endswith(".supp"):
            continue
        for report in parse(path):
            entry, reason = judge(report, entries, root)
            if reason is None:
                used[entry] += 1
                continue
            failed += 1
            print(f"== {name}: {reason}" + (f" (entry {entry[0]}:{entry[1]})" if entry else ""))
            print("\n".join(report.lines))
    for (kind, pattern), count in sorted(used.items()):
        print(f"suppressed {count:6d} x {kind}:{pattern}")
    if failed:
        print(f"{failed} sanitizer report(s) failed; the whole reports are in {args.folder}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
