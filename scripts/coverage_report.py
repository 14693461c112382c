#!/usr/bin/env python3
"""Reads gcovr's JSON report of src/ and prints what the suite enters.

  scripts/coverage_report.py REPORT [NAMES]

By folder (two levels below src/): lines entered of lines, and functions entered of functions.
Given NAMES, a file of function names one a line ('#' starts a comment), it then prints each name
that src/ defines and no test enters, and the count of those it does not define. A name matches
every function whose unqualified name it is (`VerifyDataFile` matches `zq::VerifyDataFile(...)`
and `zq::Verifier::VerifyDataFile()`); it is entered when any of them is. A name that no test enters is listed apart when a header
of src/ says, in a line just above its declaration, why nothing here calls it:
`// Nothing here calls this: <why>.` Run it from the root of the project.
"""

import collections
import json
import pathlib
import re
import sys


def unqualified(name):
    """The function's own name: 'zq::A::B(int, x::C) const' -> 'B'."""
    name = name.replace("(anonymous namespace)", "anonymous")
    name = re.sub(r"operator\s*(<<=?|>>=?|<=>|<=?|>=?|->|\(\))", "operator", name)
    depth, end = 0, len(name)
    for i, c in enumerate(name):  # cut the parameter list at the first '(' outside templates
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and i > 0:
            end = i
            break
    head = name[:end]
    while True:  # drop template arguments, innermost first
        shorter = re.sub(r"<[^<>]*>", "", head)
        if shorter == head:
            break
        head = shorter
    return head.rsplit("::", 1)[-1].strip().split(" ")[-1]


UNREACHED = "// Nothing here calls this:"


def folder_of(path):
    parts = path.split("/")
    return "/".join(parts[: min(3, len(parts) - 1)])


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    report = json.load(open(argv[1]))
    lines = collections.Counter()
    lines_hit = collections.Counter()
    functions = collections.Counter()
    functions_hit = collections.Counter()
    entered = collections.defaultdict(bool)  # unqualified name -> entered by any test
    for f in report["files"]:
        path = f["file"]
        if not path.startswith("src/"):
            continue
        folder = folder_of(path)
        for line in f["lines"]:
            if line.get("gcovr/noncode"):
                continue
            lines[folder] += 1
            lines_hit[folder] += line["count"] > 0
        for fn in f.get("functions", []):
            functions[folder] += 1
            hit = fn["execution_count"] > 0
            functions_hit[folder] += hit
            name = unqualified(fn["name"])
            entered[name] = entered[name] or hit

    width = max(map(len, lines), default=6)
    print(f"{'folder':<{width}}  lines            functions")
    for folder in sorted(lines):
        l, lh, fn, fh = lines[folder], lines_hit[folder], functions[folder], functions_hit[folder]
        print(f"{folder:<{width}}  {100 * lh / l:5.1f}% of {l:6}  "
              f"{100 * fh / fn if fn else 100:5.1f}% of {fn:5}")
    total_l, total_f = sum(lines.values()), sum(functions.values())
    print(f"{'all':<{width}}  {100 * sum(lines_hit.values()) / total_l:5.1f}% of {total_l:6}  "
          f"{100 * sum(functions_hit.values()) / total_f:5.1f}% of {total_f:5}")

    if len(argv) == 3:
        names = {}
        for raw in open(argv[2]):
            name, _, key = (part.strip() for part in raw.partition("#"))
            if name and name not in names:
                names[name] = key
        defined = [n for n in names if n in entered]
        never = [n for n in defined if not entered[n]]
        reasons = unreached_reasons()
        told = [n for n in never if n in reasons]
        untold = [n for n in never if n not in reasons]
        print(f"\n{len(never)} of the {len(defined)} named functions that src/ defines are entered "
              f"by no test ({len(names) - len(defined)} named are not defined); "
              f"{len(told)} say why nothing here calls them.")
        print(f"\nEntered by no test, with no line saying why ({len(untold)}):")
        for name in untold:
            print(f"  {name}{'  # ' + names[name] if names[name] else ''}")
        print(f"\nEntered by no test, and why ({len(told)}):")
        for name in told:
            print(f"  {name}: {reasons[name]}")


def unreached_reasons():
    """Reads the lines that headers of src/ put above a declaration that nothing here calls."""
    reasons = {}
    for header in pathlib.Path("src").rglob("*.h"):
        lines = header.read_text(errors="replace").splitlines()
        for i, line in enumerate(lines[:-1]):
            said = line.strip()
            if not said.startswith(UNREACHED):
                continue
            for following in lines[i + 1:i + 4]:
                if found := re.search(r"\b([A-Z]\w*)\s*\(", following):
                    reasons[found[1]] = said[len(UNREACHED):].strip()
                    break
    return reasons

if __name__ == "__main__":
    main(sys.argv)
