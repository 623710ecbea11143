# SPDX-License-Identifier: GPL-3.0-or-later
"""The summary at the end of scripts/run-tests: each part's tests, passed, failed and skipped,
why each skip happened, and last the line "N passed, N failed, N skipped" for all parts.

Usage: python3 test-summary.py PART ...   where PART is LABEL|KIND|FILE|STATUS:
  KIND ctest  FILE is ctest's JUnit file (--output-junit)
       node   FILE is the JSON line of scripts/lib/test-counts.mjs
       fuzz   FILE is the output of scripts/fuzz-long
       none   the part did not get to its tests
  STATUS is the part's exit status; a part that failed without a failed test counts one failure.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET
from collections import OrderedDict


def skip_reason(output, fallback):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    # GoogleTest: "file.cpp:12: Skipped", then the message.
    for i, line in enumerate(lines[:-1]):
        if line.endswith(": Skipped") and not lines[i + 1].startswith("[  SKIPPED ]"):
            return lines[i + 1]
    for line in reversed(lines):
        if re.search(r"skip", line, re.IGNORECASE) and not line.startswith("[  SKIPPED ]"):
            return line
    return lines[-1] if lines else fallback


def ctest_counts(path):
    counts = {"passed": 0, "failed": 0, "skipped": []}
    for case in ET.parse(path).getroot().iter("testcase"):
        name = case.get("name", "?").split("  # ")[0]  # without GoogleTest's "# GetParam() = ..."
        status = case.get("status")
        skipped = case.find("skipped")
        out = case.findtext("system-out") or ""
        if status == "run":
            counts["passed"] += 1
        elif status == "disabled":
            counts["skipped"].append((name, "disabled"))
        elif status == "notrun" and skipped is not None and skipped.get("message", "").startswith("SKIP_"):
            counts["skipped"].append((name, skip_reason(out, skipped.get("message"))))
        else:  # failed, or not run for a failed fixture or a missing file
            counts["failed"] += 1
    return counts


def node_counts(path):
    with open(path, encoding="utf-8") as f:
        data = json.loads(f.read().strip().splitlines()[-1])
    return {"passed": data["passed"], "failed": data["failed"],
            "skipped": [(s["name"], s["reason"]) for s in data["skips"]]}


def fuzz_counts(path):
    counts = {"passed": 0, "failed": 0, "skipped": []}
    in_summary = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("== fuzz summary"):
                in_summary = True
            elif in_summary and re.match(r"^\S+\s+\d+ s ", line):
                if line.rstrip().endswith(" ok"):
                    counts["passed"] += 1
                else:
                    counts["failed"] += 1
    return counts


def main(parts):
    readers = {"ctest": ctest_counts, "node": node_counts, "fuzz": fuzz_counts}
    total = {"passed": 0, "failed": 0, "skipped": 0}
    rows, skips, notes = [], [], []
    for part in parts:
        label, kind, path, status = part.split("|")
        status = int(status)
        counts = {"passed": 0, "failed": 0, "skipped": []}
        if kind in readers:
            try:
                counts = readers[kind](path)
            except (OSError, ValueError, KeyError, IndexError, ET.ParseError) as e:
                notes.append(f"{label}: its results could not be read ({e}): counted as one failure")
                counts["failed"] = 1
        if status != 0 and counts["failed"] == 0:
            counts["failed"] = 1
            if kind != "none":
                notes.append(f"{label}: ended with exit status {status} without a failed test: counted as one failure")
        ran = counts["passed"] + counts["failed"]
        if kind == "none":
            rows.append(f"{label + ':':<28} failed (exit status {status}) before any test: counted as one failure")
        else:
                rows.append(f"{label + ':':<28} {ran + len(counts['skipped']):>4} tests, {ran:>4} ran: "
                        f"{counts['passed']:>4} passed, {counts['failed']:>2} failed, {len(counts['skipped']):>2} skipped")
        by_reason = OrderedDict()
        for name, reason in counts["skipped"]:
            by_reason.setdefault(reason, []).append(name)
        for reason, names in by_reason.items():
            shown = ", ".join(names[:3]) + (f" and {len(names) - 3} more" if len(names) > 3 else "")
            skips.append(f"  {label}, {len(names)} skipped ({shown}): {reason}")
        total["passed"] += counts["passed"]
        total["failed"] += counts["failed"]
        total["skipped"] += len(counts["skipped"])
    print("== summary")
    print("\n".join(rows))
    print("skipped, and why:" if skips else "skipped: none")
    print("\n".join(skips)) if skips else None
    for note in notes:
        print("note: " + note)
    ran = total["passed"] + total["failed"]
    print(f"all parts: {ran + total['skipped']} tests, {ran} ran")
    print(f"{total['passed']} passed, {total['failed']} failed, {total['skipped']} skipped")
    return 1 if total["failed"] else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
