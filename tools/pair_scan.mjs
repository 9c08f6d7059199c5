// Routes every pair of network cities at least 50 straight-line miles apart with the
// program's own search (talvorin-cli table --all) and compares the route's miles with
// the great-circle miles between the two cities.
//
//   cd tools && npm ci && node pair_scan.mjs [--cli PATH] [--worst N] [--city "Name, ST"]
//       [--table CSV] [--groups DIR] [--cities FILE] [--max-unexplained N]
//       [path/to/TALVORIN.DAT]
//
// It prints the median ratio and the shares of pairs over 1.4, 1.5 and 2.0, the
// explained detour groups with the pairs each covers, and the worst pairs that no group
// explains. Exit status 1 when a limit is broken: a median over 1.22, more than 1.5% of
// the pairs over 1.5, a pair over 1.5 that no group explains, a group that explains no
// pair, a city without coordinates or a pair without a route. --max-unexplained N lets
// up to N unexplained pairs pass (still listed), for a network whose remaining pairs are
// being worked down: the count may only fall.
//
// Detour groups are read from tools/network/detour_groups*.txt (or --groups DIR), one a
// line: "NAME | SIDE | SIDE | REASON". A side is "*" (every city) or cities as
// "Name, ST" separated by ";". A pair is explained when one city is on each side.

import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { haversine, locate, readHints, readNetwork } from "./network_lib.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);

const LIMITS = { minMiles: 50, median: 1.22, over: 1.5, share: 0.015, far: 2.0 };

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const withValue = new Set([
  "--cli",
  "--worst",
  "--city",
  "--table",
  "--groups",
  "--cities",
  "--max-unexplained",
]);
const positional = args.filter((a, i) => !a.startsWith("--") && !withValue.has(args[i - 1]));
const datPath = path.resolve(positional[0] ?? path.join(root, "data", "TALVORIN.DAT"));
const groupsDir = option("--groups", path.join(here, "network"));
const worstCount = Number(option("--worst", "40"));
const onlyCity = option("--city", null);
const maxUnexplained = Number(option("--max-unexplained", "0"));

let problems = 0;
function problem(text) {
  problems++;
  console.log("  " + text);
}

function findCli() {
  const given = option("--cli", process.env.TALVORIN_CLI);
  if (given) return given;
  for (const dir of ["build/asan", "build/release", "build"]) {
    const p = path.join(root, dir, "talvorin-cli");
    if (existsSync(p)) return p;
  }
  throw new Error("no talvorin-cli found: build it or give --cli PATH");
}

// The miles of every pair, from the program's own search over a copy of the network.
function routeTable(cities) {
  let csv;
  const tablePath = option("--table", null);
  if (tablePath) {
    csv = readFileSync(tablePath, "utf8");
  } else {
    const dir = mkdtempSync(path.join(os.tmpdir(), "pair-scan-"));
    try {
      copyFileSync(datPath, path.join(dir, "TALVORIN.DAT"));
      copyFileSync(path.join(root, "data", "TALVORIN.CFG"), path.join(dir, "TALVORIN.CFG"));
      const cli = findCli();
      execFileSync(cli, ["-C", dir, "times"], { stdio: "ignore" });
      csv = execFileSync(cli, ["-C", dir, "table", "--all", "--format", "csv"], {
        maxBuffer: 1 << 30,
        encoding: "utf8",
      });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
  const rows = csv.split("\n").filter((l) => l.length);
  const n = cities.length - 1;
  if (rows.length !== n + 1) throw new Error(`the table has ${rows.length - 1} rows for ${n} cities`);
  // Row i, column j: the quoted name holds a comma, the figures do not.
  return rows.slice(1).map((row) => {
    const cells = row.slice(row.indexOf('",') + 2).split(",");
    return cells.map((c) => (c === "" || c === "-" ? NaN : Number(c)));
  });
}

function parseGroups(text, file, known, report) {
  const groups = [];
  text.split(/\r?\n/).forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith("#")) return;
    const where = `${file}:${i + 1}`;
    const f = line.split("|").map((s) => s.trim());
    if (f.length !== 4 || !f[0] || !f[3]) {
      report(`${where}: a group is "NAME | SIDE | SIDE | REASON"`);
      return;
    }
    const side = (text2) => {
      if (text2 === "*") return null;
      const set = new Set();
      for (const c of text2.split(";").map((s) => s.trim().replace(/\s*,\s*/, ", "))) {
        if (!c) continue;
        if (!known.has(c)) report(`${where}: unknown city "${c}"`);
        set.add(c);
      }
      return set;
    };
    groups.push({ name: f[0], a: side(f[1]), b: side(f[2]), reason: f[3], where, pairs: 0 });
  });
  return groups;
}

const inSide = (s, c) => s === null || s.has(c);
const covers = (g, x, y) => (inSide(g.a, x) && inSide(g.b, y)) || (inSide(g.a, y) && inSide(g.b, x));

function readGroups(known) {
  if (!existsSync(groupsDir)) return [];
  const groups = [];
  for (const f of readdirSync(groupsDir).filter((n) => /^detour_groups.*\.txt$/.test(n)).sort()) {
    groups.push(...parseGroups(readFileSync(path.join(groupsDir, f), "utf8"), f, known, problem));
  }
  return groups;
}

const pct = (x, n) => `${((100 * x) / n).toFixed(2)}%`;

const cities = readNetwork(datPath, problem);
const hints = readHints(option("--cities", undefined));
locate(cities.slice(1), hints, problem);
const known = new Set(cities.slice(1).map((c) => c.key));
const groups = readGroups(known);
const table = routeTable(cities);

const ratios = [];
const over = [];
let unreachable = 0;
for (let i = 1; i < cities.length; i++) {
  const ci = cities[i];
  if (!ci.pos) continue;
  for (let j = i + 1; j < cities.length; j++) {
    const cj = cities[j];
    if (!cj.pos) continue;
    const line = haversine(ci.pos, cj.pos);
    if (line < LIMITS.minMiles) continue;
    const miles = table[i - 1][j - 1];
    if (!Number.isFinite(miles)) {
      if (unreachable++ < 10) problem(`${ci.key} - ${cj.key}: no route`);
      continue;
    }
    const ratio = miles / line;
    ratios.push(ratio);
    if (ratio > LIMITS.over) over.push({ a: ci.key, b: cj.key, miles, line, ratio });
  }
}
if (unreachable > 10) problem(`... ${unreachable} pairs without a route in all`);

ratios.sort((x, y) => x - y);
const n = ratios.length;
const median = n ? (n % 2 ? ratios[(n - 1) / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2) : NaN;
const count = (limit) => ratios.filter((r) => r > limit).length;
console.log(`Pairs at least ${LIMITS.minMiles} straight-line miles apart: ${n}`);
console.log(`  median ratio of route miles to great-circle miles: ${median.toFixed(3)}`);
for (const limit of [1.4, 1.5, 2.0]) {
  console.log(`  pairs over ${limit.toFixed(1)}: ${pct(count(limit), n)} (${count(limit)} pairs)`);
}

const unexplained = [];
for (const p of over) {
  const g = groups.find((gr) => covers(gr, p.a, p.b));
  if (g) g.pairs++;
  else unexplained.push(p);
}
console.log("Explained detour groups");
for (const g of groups) {
  console.log(`  ${g.name}: ${g.pairs} pairs (${g.reason})`);
  if (!g.pairs) problem(`${g.where}: the group "${g.name}" explains no pair over ${LIMITS.over}`);
}

unexplained.sort((x, y) => y.ratio - x.ratio);
const shown = onlyCity ? unexplained.filter((p) => p.a === onlyCity || p.b === onlyCity) : unexplained;
console.log(`Pairs over ${LIMITS.over} that no group explains: ${unexplained.length}`);
for (const p of shown.slice(0, worstCount)) {
  console.log(`  ${p.a} - ${p.b}: ${p.miles} mi, straight ${p.line.toFixed(0)} mi, x${p.ratio.toFixed(2)}`);
}
const byCity = new Map();
for (const p of unexplained) for (const c of [p.a, p.b]) byCity.set(c, (byCity.get(c) ?? 0) + 1);
const top = [...byCity].sort((x, y) => y[1] - x[1]).slice(0, 25);
if (top.length) {
  console.log("  cities in the most of them: " + top.map(([c, k]) => `${c} ${k}`).join(", "));
}

if (!(median <= LIMITS.median)) problem(`the median ${median.toFixed(3)} is over ${LIMITS.median}`);
if (count(LIMITS.over) > LIMITS.share * n) {
  problem(`${pct(count(LIMITS.over), n)} of the pairs are over ${LIMITS.over} (at most ${LIMITS.share * 100}%)`);
}
if (unexplained.length > maxUnexplained) {
  problem(
    `${unexplained.length} pairs over ${LIMITS.over} are not explained` +
      (maxUnexplained ? ` (at most ${maxUnexplained} may be)` : ""),
  );
}

console.log(problems ? `${problems} problem(s)` : "no problems");
process.exit(problems ? 1 : 0);
