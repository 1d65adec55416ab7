#!/usr/bin/env python3
"""How a folder's sources include one another: files per folder, floors,
includes that run back up, circles, the longest file.

A module is a header and its source (same path without the extension).
Module A stands on a higher floor than B when A includes B, directly or
through others. An include runs back up when it goes to a module that
includes it back, directly or through others (found by a depth-first walk
in name order); each closes a circle. Circles are counted as groups of
modules that all reach one another.
Usage: include_graph.py [folder] [repo root]
"""
import os, re, sys
from collections import defaultdict

folder = sys.argv[1] if len(sys.argv) > 1 else "programs/pelvo3"
root = sys.argv[2] if len(sys.argv) > 2 else "."
inc = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
files, per_folder, lines = [], defaultdict(int), {}
for d, _, names in os.walk(os.path.join(root, folder)):
    for n in names:
        if n.endswith((".h", ".cpp")):
            p = os.path.relpath(os.path.join(d, n), root)
            files.append(p)
            per_folder[os.path.dirname(p)] += 1
            with open(os.path.join(root, p), errors="replace") as f:
                lines[p] = f.read().count("\n")
module = lambda p: os.path.splitext(p)[0]
mods = sorted({module(p) for p in files})
known = set(files)
edges = defaultdict(set)
for p in files:
    with open(os.path.join(root, p), errors="replace") as f:
        for line in f:
            m = inc.match(line)
            if m and m.group(1) in known and module(m.group(1)) != module(p):
                edges[module(p)].add(module(m.group(1)))
# Circles: strongly connected modules (Tarjan).
index, low, stack, on, comp, sccs = {}, {}, [], set(), {}, []
sys.setrecursionlimit(10000)
def visit(v):
    index[v] = low[v] = len(index); stack.append(v); on.add(v)
    for w in edges[v]:
        if w not in index: visit(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        c = []
        while True:
            w = stack.pop(); on.discard(w); comp[w] = len(sccs); c.append(w)
            if w == v: break
        sccs.append(c)
for v in mods:
    if v not in index: visit(v)
# Includes that run back up: those a depth-first walk in name order finds
# going to a module still being walked; without them the modules stand on
# floors, each above everything it includes.
state, back = {}, []
def walk(v):
    state[v] = 1
    for w in sorted(edges[v]):
        if state.get(w) == 1: back.append((v, w))
        elif w not in state: walk(w)
    state[v] = 2
for v in mods:
    if v not in state: walk(v)
dropped, floor = set(back), {}
def floor_of(v):
    if v not in floor:
        floor[v] = 1 + max((floor_of(w) for w in edges[v] if (v, w) not in dropped), default=0)
    return floor[v]
circles = [sorted(c) for c in sccs if len(c) > 1]
longest = max(lines, key=lines.get)
print(f"folder {folder}: {len(files)} files, {sum(lines.values())} lines")
for d in sorted(per_folder): print(f"  {d}: {per_folder[d]} files")
print(f"floors: {max((floor_of(v) for v in mods), default=0)}")
print(f"includes that run back up: {len(back)}")
for v, w in back: print(f"  {v} -> {w}")
print(f"circles: {len(circles)}")
for c in circles: print("  " + f"{len(c)} modules: " + ", ".join(os.path.basename(m) for m in c))
print(f"longest file: {longest} ({lines[longest]} lines)")
