#!/usr/bin/env python3
"""The house is one-way: a folder includes only folders below it.

Reads every #include "folder/File.h" of the game's sources and lists each one that points
up the layer order (or into a library that stands apart), with its file and line. Exits 1
when there is any. Files of one folder may know each other, as an object and its
components do.
"""
import os
import re
import sys

# From the bottom up. Each layer may include the layers before it.
LAYERS = ["engine", "fx", "rules", "solver", "table", "storage", "online", "flow", "daily", "shop",
          "ui", "scene", "app"]
# Libraries of their own: they include none of the game, and only the program and the
# tools above everything include them.
APART = {"server": {"app"}}
TOP = {"tests", "tools"}  # may include anything

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')


def allowed(source, target):
    if source == target or source in TOP:
        return True
    if target in APART:
        return source in APART[target]
    if source in APART:
        return False  # a library apart includes nothing of the game
    if source in LAYERS and target in LAYERS:
        return LAYERS.index(target) < LAYERS.index(source)
    return target not in LAYERS and target not in APART  # not one of ours


def main(root):
    faults = []
    for folder in LAYERS + list(APART):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and (m.group(1) in LAYERS or m.group(1) in APART) and not allowed(folder, m.group(1)):
                            faults.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    if faults:
        print("Includes that point up the layer order (" + " < ".join(LAYERS) + "):")
        print("\n".join(faults))
        return 1
    print("one-way: no include points up the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.getcwd()))
