#!/usr/bin/env python3
"""The top entries of a callgrind profile as JSON, for docs/benchmarks.md.

    callgrind_top.py CALLGRIND_OUT [LABEL] > profile.json

Instruction counts are inclusive (a function with everything it calls); the process's own
scaffolding (the loader, libc's start, main, the runner) is left out, and templates' argument
lists are shortened so that a name fits a table cell.
"""
import json
import re
import subprocess
import sys

SCAFFOLDING = re.compile(r"^(|0x[0-9a-f]+|__libc_start_main.*|main|app::runHeadless)$")
LINE = re.compile(r"^\s*([\d,]+)\s+\(\s*([\d.]+)%\)\s+(.*?)(?:\s+\[(.*)\])?$")
TOP = 14


def short_name(name):
    name = name.split(":", 1)[1] if re.match(r"^[^:]*\.[chS]p*:|^\?\?\?:", name) else name
    # Drop template arguments and parameter lists: nested brackets, innermost first.
    for opening, closing in (("<", ">"), ("(", ")")):
        previous = None
        while previous != name:
            previous = name
            name = re.sub(re.escape(opening) + r"[^" + re.escape(opening + closing) + r"]*" +
                          re.escape(closing), "", name)
    return name.replace("[abi:cxx11]", "").strip()


def main():
    out = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else ""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", out], check=True,
                          capture_output=True, text=True).stdout
    total, entries = None, []
    for raw in text.splitlines():
        m = LINE.match(raw)
        if not m:
            continue
        ir = int(m.group(1).replace(",", ""))
        if m.group(3).strip() == "PROGRAM TOTALS":
            total = ir
            continue
        name = short_name(m.group(3))
        if SCAFFOLDING.match(name) or any(e["function"] == name for e in entries):
            continue
        entries.append({"function": name, "ir": ir})
        if len(entries) == TOP:
            break
    json.dump({"label": label, "total_ir": total,
               "entries": [dict(e, share=e["ir"] / total) for e in entries]}, sys.stdout,
              indent=1)
    print()


if __name__ == "__main__":
    main()
