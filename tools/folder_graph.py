#!/usr/bin/env python3
"""Prints which folder of the program includes which, from the sources alone.

Usage: folder_graph.py [SOURCE_ROOT] [--dot]
Each line is "FOLDER -> FOLDER it includes". A cycle (two folders that include each other,
directly or through others) is printed with the includes that make it, and the exit status
is 1. The tests, benchmarks, fuzz targets and tools are left out: nothing of the program
includes them.
"""
import os
import re
import sys

LEFT_OUT = {"tests", "bench", "fuzz", "tools", "docs", "assets", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)


def folder_of(path):
    return os.path.dirname(path) or "."


def sources(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if relative != "." and (top in LEFT_OUT or top.startswith((".", "build"))):
            subfolders[:] = []
            continue
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(relative, name))


def included(root, source, name):
    """The project file an include names, or None for a system header."""
    for candidate in (os.path.join(folder_of(source), name), name):
        candidate = os.path.normpath(candidate)
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def graph(root):
    edges = {}
    for source in sources(root):
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            target = included(root, source, name)
            if target and folder_of(target) != folder_of(source):
                edges.setdefault(folder_of(source), {}).setdefault(folder_of(target), []).append(
                    f"{source} -> {target}")
    return edges


def cycles(edges):
    """Every edge that lies on a cycle: b reaches a again."""
    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            node = todo.pop()
            if node == goal:
                return True
            if node not in seen:
                seen.add(node)
                todo.extend(edges.get(node, {}))
        return False
    return [(a, b) for a in edges for b in edges[a] if reaches(b, a)]


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..")
    edges = graph(root)
    if "--dot" in sys.argv:
        print("digraph folders {\n  rankdir=BT;")
        for a in sorted(edges):
            for b in sorted(edges[a]):
                print(f'  "{a}" -> "{b}";')
        print("}")
    else:
        for a in sorted(edges):
            for b in sorted(edges[a]):
                print(f"{a} -> {b}")
    bad = cycles(edges)
    for a, b in sorted(bad):
        print(f"cycle: {a} -> {b}, through:", file=sys.stderr)
        for line in edges[a][b]:
            print(f"  {line}", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
