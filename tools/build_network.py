#!/usr/bin/env python3
"""Generates data/TALVORIN.DAT from the source tables in tools/network/.

  tools/network/cities.txt   one city a line, "Name, ST"; the n-th city is city n
  tools/network/roads*.txt   one road a line, "City A, ST | City B, ST | ROUTE | MILES"

ROUTE is I-n, US-n, SR-n, TP-n or TURNPIKE. Every road is written in both
directions with the same route code and miles. The script refuses to write a file
that the program would misread: names too long for the city list, commas, unknown
or duplicate cities, a city without roads, a network in more than one piece.

Usage: python3 tools/build_network.py [--out data/TALVORIN.DAT]
"""

import argparse
import collections
import glob
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

MAX_ENTRY = 21  # "Name, ST" must fit the 21-column city list
MAX_MILES = 32767


class SourceError(Exception):
    pass


def parseCities(path):
    """Returns a list of (name, state) in file order."""
    cities = []
    seen = set()
    with open(path, encoding="ascii") as f:
        for lineNo, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            head = line.split("@", 1)[0].split("=", 1)[0].strip()
            name, sep, state = head.rpartition(",")
            name, state = name.strip(), state.strip()
            where = f"{os.path.basename(path)}:{lineNo}"
            if not sep or not name:
                raise SourceError(f"{where}: expected 'Name, ST': {line}")
            if not re.fullmatch(r"[A-Z]{2}", state):
                raise SourceError(f"{where}: state must be two capital letters: {state}")
            if "," in name or '"' in name or name != name.strip():
                raise SourceError(f"{where}: name must hold no comma or quote: {name}")
            if len(f"{name}, {state}") > MAX_ENTRY:
                raise SourceError(f"{where}: '{name}, {state}' is longer than {MAX_ENTRY}")
            if (name, state) in seen:
                raise SourceError(f"{where}: duplicate city {name}, {state}")
            seen.add((name, state))
            cities.append((name, state))
    return cities


def routeCode(text):
    """Turns a route designation as people write it into the file's route code."""
    t = text.strip().upper()
    if t == "TURNPIKE":
        return 0
    m = re.fullmatch(r"(I|US|SR|TP)-(\d{1,3})", t)
    if not m or int(m.group(2)) == 0:
        raise SourceError(f"unknown route '{text}' (use I-n, US-n, SR-n, TP-n or TURNPIKE)")
    number = int(m.group(2))
    return {"I": number, "US": -number, "SR": 1000 + number, "TP": 2000 + number}[m.group(1)]


def parseRoads(paths, index):
    """Returns a list of (a, b, code, miles) with city numbers a, b."""
    roads = []
    pairs = {}
    for path in paths:
        with open(path, encoding="ascii") as f:
            for lineNo, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                where = f"{os.path.basename(path)}:{lineNo}"
                parts = [p.strip() for p in line.split("|")]
                if len(parts) != 4:
                    raise SourceError(f"{where}: expected 'A, ST | B, ST | ROUTE | MILES'")
                ends = []
                for p in parts[:2]:
                    name, _, state = p.rpartition(",")
                    key = (name.strip(), state.strip())
                    if key not in index:
                        raise SourceError(f"{where}: unknown city '{p}'")
                    ends.append(index[key])
                a, b = ends
                if a == b:
                    raise SourceError(f"{where}: a road from a city to itself")
                try:
                    code = routeCode(parts[2])
                except SourceError as e:
                    raise SourceError(f"{where}: {e}") from None
                if not re.fullmatch(r"\d+", parts[3]) or not 1 <= int(parts[3]) <= MAX_MILES:
                    raise SourceError(f"{where}: miles must be a whole number 1..{MAX_MILES}")
                pair = (min(a, b), max(a, b))
                if pair in pairs:
                    # A route leg takes the last matching connection, so a second road
                    # between the same two cities would show the wrong road or miles.
                    raise SourceError(f"{where}: second road between the same cities "
                                      f"(first at {pairs[pair]})")
                pairs[pair] = where
                roads.append((a, b, code, int(parts[3])))
    return roads


def checkConnected(n, adjacency, cities):
    unreached = set(range(1, n + 1))
    stack = [1]
    unreached.discard(1)
    while stack:
        c = stack.pop()
        for nb, _, _ in adjacency[c]:
            if nb in unreached:
                unreached.discard(nb)
                stack.append(nb)
    if unreached:
        names = ", ".join(f"{cities[c - 1][0]}, {cities[c - 1][1]}" for c in sorted(unreached))
        raise SourceError(f"network is not connected; cut off from city 1: {names}")


def dropLonely(cities, roads):
    """For trial builds of an unfinished source: keeps only cities that have roads."""
    used = sorted({a for a, _, _, _ in roads} | {b for _, b, _, _ in roads})
    renumber = {old: new for new, old in enumerate(used, 1)}
    kept = [cities[old - 1] for old in used]
    return kept, [(renumber[a], renumber[b], c, m) for a, b, c, m in roads]


def render(cities, roads, partial=False):
    if partial:
        cities, roads = dropLonely(cities, roads)
    n = len(cities)
    adjacency = collections.defaultdict(list)
    for a, b, code, miles in roads:
        adjacency[a].append((b, code, miles))
        adjacency[b].append((a, code, miles))
    lonely = [f"{cities[c - 1][0]}, {cities[c - 1][1]}" for c in range(1, n + 1)
              if not adjacency[c]]
    if lonely:
        # A city with no connection is a deleted city to the program.
        raise SourceError("cities without roads: " + "; ".join(lonely))
    if not partial:
        checkConnected(n, adjacency, cities)
    m = max(len(adjacency[c]) for c in range(1, n + 1))
    lines = [str(n), str(m)]
    for c in range(1, n + 1):
        name, state = cities[c - 1]
        conns = sorted(adjacency[c])
        lines.append(f"{c},{name},{state},{len(conns)}")
        lines.append(",".join(f"{nb},{code},{miles}" for nb, code, miles in conns))
    return "".join(line + "\r\n" for line in lines), n, m


def writeAtomically(path, text):
    directory = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=directory, prefix=".tmp-", suffix=".DAT")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(text.encode("ascii"))
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "TALVORIN.DAT"))
    parser.add_argument("--source", default=os.path.join(HERE, "network"))
    parser.add_argument("--partial", action="store_true",
                        help="trial build: leave out cities without roads, allow pieces")
    args = parser.parse_args()
    try:
        cities = parseCities(os.path.join(args.source, "cities.txt"))
        index = {c: i + 1 for i, c in enumerate(cities)}
        roadFiles = sorted(glob.glob(os.path.join(args.source, "roads*.txt")))
        roads = parseRoads(roadFiles, index)
        text, n, m = render(cities, roads, args.partial)
    except SourceError as e:
        print(f"build_network: {e}", file=sys.stderr)
        return 1
    writeAtomically(args.out, text)
    print(f"{args.out}: {n} cities, {len(roads)} roads, M = {m}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
