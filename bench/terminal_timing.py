#!/usr/bin/env python3
"""Times two moments of the program in a real terminal, each against a yardstick:

  start   start of `talvorin` to the display-order question on the title screen, against
          `talvorin-minimal title`, which loads the same files and draws the same screen;
  route   Y on the confirmation to the route screen drawn, against `talvorin-minimal
          route-screen`, which loads the same files, asks for Y, searches by miles with a
          bucket queue and draws the route's first legs;
  map     on the sample network with its coordinates file, G on the route screen to the
          map drawn, against Y on the confirmation to the route screen of the same trip
          (the longest of the sample), which the map should take less than twice.

Everything runs in one tmux server driven through one control-mode client (`tmux -C`):
keys go in and the screen is read back over that one pipe, every half millisecond.
Forking a tmux client per key or per screen read would add about 10 ms to every figure.

  bench/terminal_timing.py BUILD_DIR [--runs N]

BUILD_DIR holds talvorin, talvorin-cli, talvorin-minimal and talvorin-bench-network
(a release build for figures worth keeping). Prints the median and the fastest of each
and the ratio of the medians.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

POLL = 0.0005  # seconds between screen reads


class Tmux:
    """One tmux server and one control-mode client on it."""

    def __init__(self, workdir):
        self.socket = f"talvorin-timing-{os.getpid()}"
        conf = os.path.join(workdir, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g default-terminal tmux-256color\n"
                    "set -g remain-on-exit on\nset -g remain-on-exit-format ''\n")
        self.proc = subprocess.Popen(
            ["tmux", "-L", self.socket, "-f", conf, "-C", "new-session", "-s", "t",
             "-x", "80", "-y", "25", "sleep 100000"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.out = self.proc.stdout
        self.buffer = b""
        self.command("refresh-client -f no-output")
        self.command("refresh-client -C 80x25")

    def _line(self):
        while b"\n" not in self.buffer:
            chunk = os.read(self.out.fileno(), 65536)
            if not chunk:
                raise RuntimeError("tmux control client ended")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line

    def command(self, text):
        """Sends one command; returns its output lines (raises on %error)."""
        self.proc.stdin.write(text.encode() + b"\n")
        # Notifications may come first; the reply is the next %begin ... %end block.
        while not self._line().startswith(b"%begin"):
            pass
        lines = []
        while True:
            line = self._line()
            if line.startswith(b"%end") or line.startswith(b"%error"):
                if line.startswith(b"%error"):
                    raise RuntimeError(f"tmux: {text}: {b' '.join(lines).decode(errors='replace')}")
                return [l.decode("utf-8", errors="replace") for l in lines]
            lines.append(line)

    def screen(self):
        return self.command("capture-pane -p -t t")

    def run(self, directory, command):
        env = "env -u LC_ALL LANG=C.UTF-8 TERM=tmux-256color"
        self.command(f"respawn-pane -k -t t -c {quote(directory)} {quote(env + ' ' + command)}")

    def keys(self, *keys):
        self.command("send-keys -t t " + " ".join(quote(k) for k in keys))

    def wait_for(self, predicate, timeout=30.0):
        """Reads the screen every POLL seconds until predicate(lines); returns the time."""
        deadline = time.perf_counter() + timeout
        tick = time.perf_counter()
        while True:
            lines = self.screen()
            if predicate(lines):
                return time.perf_counter()
            if time.perf_counter() > deadline:
                raise RuntimeError("timed out; screen:\n" + "\n".join(lines))
            tick += POLL
            pause = tick - time.perf_counter()
            if pause > 0:
                time.sleep(pause)
            else:
                tick = time.perf_counter()

    def close(self):
        try:
            self.command("kill-server")
        except RuntimeError:
            pass
        self.proc.stdin.close()
        self.proc.wait(timeout=10)


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def wide(text):
    """Text as the 40-column title screen shows it: a blank after each character."""
    return " ".join(text)


def has(text):
    return lambda lines: any(text in line for line in lines)


def report(name, subject, reference, yardstick):
    ms = lambda xs: statistics.median(xs) * 1e3
    print(f"{name}: program median {ms(subject):.1f} ms (fastest {min(subject) * 1e3:.1f}), "
          f"{yardstick} median {ms(reference):.1f} ms (fastest {min(reference) * 1e3:.1f}), "
          f"ratio {statistics.median(subject) / statistics.median(reference):.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for tool in ("talvorin", "talvorin-cli", "talvorin-minimal", "talvorin-bench-network"):
        if not os.access(os.path.join(build, tool), os.X_OK):
            sys.exit(f"{tool} is missing in {build}")
    if not shutil.which("tmux"):
        sys.exit("needs tmux")

    work = tempfile.mkdtemp(prefix="talvorin-timing-")
    tmux = None
    try:
        subprocess.run([os.path.join(build, "talvorin-bench-network"), work, "--padded"], check=True)
        subprocess.run([os.path.join(build, "talvorin-cli"), "index"], cwd=work, check=True)
        tmux = Tmux(work)
        question = has(wide("Sort Display by City or by State?"))
        start, start_ref = [], []
        for _ in range(args.runs):
            t0 = time.perf_counter()
            tmux.run(work, os.path.join(build, "talvorin"))
            start.append(tmux.wait_for(question) - t0)
            t0 = time.perf_counter()
            tmux.run(work, os.path.join(build, "talvorin-minimal") + " title TALVORIN")
            start_ref.append(tmux.wait_for(question) - t0)
        report("start to the display-order question", start, start_ref, "minimal title")

        route, route_ref = [], []
        for _ in range(args.runs):
            tmux.run(work, os.path.join(build, "talvorin") + " /C")
            tmux.wait_for(has("Select Starting city"))
            tmux.keys("Enter")
            tmux.wait_for(has("Select Ending city"))
            # The last city of the list, Zone07001, is nearly as far from City00001 as a
            # route may go.
            tmux.keys("End")
            tmux.wait_for(has("Zone07001"))
            tmux.keys("Up", "Enter")
            tmux.wait_for(has("Ending City is Zone07001"))
            tmux.wait_for(has("IS THIS CORRECT"))
            t0 = time.perf_counter()
            tmux.keys("y")
            route.append(tmux.wait_for(has("Route From City00001")) - t0)
            tmux.run(work, os.path.join(build, "talvorin-minimal") + " route-screen TALVORIN 1 7001")
            tmux.wait_for(has("IS THIS CORRECT"))
            t0 = time.perf_counter()
            tmux.keys("y")
            route_ref.append(tmux.wait_for(has("Route From City00001")) - t0)
        report("Y to the route screen", route, route_ref, "minimal route-screen")

        data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
        if os.path.exists(os.path.join(data, "TALVORIN.GEO")):
            sample = os.path.join(work, "sample")
            os.mkdir(sample)
            for ext in ("CFG", "DAT", "TIM", "CTY", "STA", "GEO"):
                shutil.copy(os.path.join(data, "TALVORIN." + ext), sample)
            shown, drawn = [], []
            for _ in range(args.runs):
                tmux.run(sample, os.path.join(build, "talvorin") + " /C")
                tmux.wait_for(has("Select Starting city"))
                for place in ("Crescent City", "Presque Isle"):
                    tmux.keys("/")
                    tmux.keys("-l", place)
                    tmux.wait_for(has(place + ", "))
                    tmux.keys("Enter", "Enter")
                tmux.wait_for(has("IS THIS CORRECT"))
                t0 = time.perf_counter()
                tmux.keys("y")
                shown.append(tmux.wait_for(has("Route From Crescent City")) - t0)
                t0 = time.perf_counter()
                tmux.keys("G")
                drawn.append(tmux.wait_for(has("Crescent City, CA to Presque Isle, ME,")) - t0)
            report("G to the map", drawn, shown, "Y to the route screen")
        else:
            print("G to the map: skipped, there is no data/TALVORIN.GEO")
    finally:
        if tmux:
            tmux.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
