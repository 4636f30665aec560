#!/usr/bin/env python3
"""Instructions per round of the workloads, counted by callgrind (they do not depend on the load).

Usage: bench/instructions.py BINARY [BINARY ...] [--only w2_for,w3] [--writer PATH]

Each shape runs once per binary under `valgrind --tool=callgrind`, as e2e.py runs it (the
unattended mode, offscreen, its home and data folders in a fresh folder). A shape's figure is
its whole run's instructions net of the empty program's, divided by its workload's rounds (W1 and
W2 1,000,000, W3 200,000, W4 10,000, W5 1,010,000). Beside it stand the inclusive instructions
per round of the routines that carry out one `if` (IfStatement or the kept if, with its
condition's share, ConditionHolds or the kept condition's computation) and one helper call (CallHelper, its binding and the return
at the range's end), for the shapes that have them. A run under callgrind takes about a minute a
shape.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROUNDS = {"w1": 1_000_000, "w2": 1_000_000, "w3": 200_000, "w4": 10_000, "w5": 1_010_000}

# The routines whose inclusive cost is shown per round, by what they stand for.
PARTS = {
    "if": [r"tamrie::IfStatement\(", r"tamrie::RunKeptIf\("],
    "condition": [r"tamrie::ConditionHolds\(", r"tamrie::RunKeptIfCondition\(bool&, unsigned long&\)",
                  r"tamrie::ComputeKeptChain\("],
    # A statement call kept as one form runs straight from the step (RunKeptCallStatement), a value
    # call and a call read anew through CallHelper, which tries the kept form first.
    "call": [r"tamrie::CallHelper\(", r"tamrie::RunKeptHelperCall\(", r"tamrie::RunKeptCallStatement\(",
             r"EndOfRange\("],
    "binding": [r"tamrie::BindHelperArguments\("],
}


def callgrind(binary, folder, name, env):
    out = folder / f"{name}.cg"
    err, stamp = folder / f"{name}.err", folder / f"{name}.stamp"
    for f in (out, err, stamp):
        f.unlink(missing_ok=True)
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", str(binary),
                    str(folder / f"{name}.TPR"), "/R", "/E", str(err), str(stamp)],
                   env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    if not err.exists() or err.read_bytes():
        raise RuntimeError(f"{name}: run error")
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(out)],
                          capture_output=True, text=True, check=True).stdout
    total = int(re.search(r"([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", text).group(1).replace(",", ""))
    parts = {}
    for part, patterns in PARTS.items():
        value = 0
        for line in text.splitlines():
            m = re.match(r"\s*([\d,]+) \(", line)
            if m and any(re.search(p, line) for p in patterns):
                value += int(m.group(1).replace(",", ""))
        parts[part] = value
    out.unlink(missing_ok=True)
    return total, parts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binaries", type=Path, nargs="+", metavar="binary")
    parser.add_argument("--writer", type=Path)
    parser.add_argument("--only", help="shapes or workloads, comma-separated")
    args = parser.parse_args()
    binaries = [b.resolve() for b in args.binaries]
    writer = args.writer or binaries[0].parent.parent / "bench" / "write_workloads"
    with tempfile.TemporaryDirectory(prefix="tamrie-cg-") as tmp:
        folder = Path(tmp)
        (folder / "home").mkdir()
        (folder / "share").mkdir()
        subprocess.run([str(writer), str(folder)], check=True)
        shapes = [line.split()[0] for line in (folder / "expected.txt").read_text().splitlines()]
        if args.only:
            wanted = set(args.only.split(","))
            shapes = [s for s in shapes if s in wanted or s.split("_")[0] in wanted]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=str(folder / "home"),
                   XDG_DATA_HOME=str(folder / "share"))
        for binary in binaries:
            empty, _ = callgrind(binary, folder, "empty", env)
            print(binary)
            print(f"{'shape':<18}{'per round':>11}{'if':>8}{'condition':>11}{'call':>8}{'binding':>9}")
            for name in shapes:
                total, parts = callgrind(binary, folder, name, env)
                rounds = ROUNDS[name.split("_")[0]]
                cells = [f"{parts[p] / rounds:>{w}.0f}" if parts[p] else f"{'-':>{w}}"
                         for p, w in (("if", 8), ("condition", 11), ("call", 8), ("binding", 9))]
                print(f"{name:<18}{(total - empty) / rounds:>11.0f}" + "".join(cells))
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
