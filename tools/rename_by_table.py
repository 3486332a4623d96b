#!/usr/bin/env python3
"""Renames classes, files, datasets and window pointers by the table in docs/names.md.

    tools/rename_by_table.py move     # git mv every file of the table (a commit of its own)
    tools/rename_by_table.py rewrite  # rewrite identifiers and include lines everywhere

Run "move", commit, then "rewrite", build, commit: keeping the moves apart from the edits
lets `git log --follow` trace every file through its rename.

The identifiers of the window descriptions stay as Qt objectNames: a name written
directly inside quotes (u"TFkh1"_s) is never touched, only code identifiers are.
"""
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "docs" / "names.md"
TREES = ["src", "tests", "bench", "tools"]


def rows(section):
    """The rows of the markdown table under the heading `section`, as lists of cells."""
    out, inside = [], False
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            inside = line[3:].strip() == section
            continue
        if inside and line.startswith("|") and not set(line) <= set("|-: "):
            cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
            if cells[0] and cells[0] not in ("identifier", "file"):
                out.append(cells)
    return out


def file_moves():
    """old path without extension -> new path without extension."""
    moves = {}
    for cells in rows("Windows, dialogs, pickers and layouts") + rows("Files"):
        old, new = cells[2], cells[3]
        if old != "-" and new != "-" and old != new:
            moves[old] = new
    return moves


def identifier_map():
    names = {}
    for cells in rows("Windows, dialogs, pickers and layouts"):
        ident, cls = cells[0], cells[1]
        if ident != "-":
            names[ident] = cls
    for ident, member in ((c[0], c[1]) for c in rows("Data module")):
        names[ident] = member
    for ident, member in ((c[0], c[1]) for c in rows("Window references")):
        names[ident] = member
    return names


def tracked_sources():
    files = subprocess.run(["git", "ls-files", *TREES], cwd=ROOT, capture_output=True,
                           text=True, check=True).stdout.split()
    return [ROOT / f for f in files
            if f.endswith((".h", ".cpp", ".txt", ".md")) and not f.endswith("names.md")]


def move():
    for old, new in file_moves().items():
        for ext in (".h", ".cpp"):
            if (ROOT / (old + ext)).exists():
                subprocess.run(["git", "mv", old + ext, new + ext], cwd=ROOT, check=True)


def rewrite():
    names = identifier_map()
    # Longest first, so that no name is replaced inside a longer one it prefixes.
    ident_re = re.compile(r'(?<![\w"])(' + "|".join(
        re.escape(n) for n in sorted(names, key=len, reverse=True)) + r')(?![\w"])')
    includes = {Path(o).name: Path(n).name for o, n in file_moves().items()}
    include_re = re.compile(r'(#include\s+"(?:[\w/]*/)?)(' + "|".join(
        re.escape(n) for n in sorted(includes, key=len, reverse=True)) + r')(\.h")')
    for path in tracked_sources():
        text = path.read_text(encoding="utf-8")
        new = include_re.sub(lambda m: m.group(1) + includes[m.group(2)] + m.group(3), text)
        new = ident_re.sub(lambda m: names[m.group(1)], new)
        if new != text:
            path.write_text(new, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("move", "rewrite"):
        sys.exit(__doc__)
    {"move": move, "rewrite": rewrite}[sys.argv[1]]()
