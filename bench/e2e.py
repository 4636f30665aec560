#!/usr/bin/env python3
"""The end-to-end bench: the real binary on program files, as a user starts it.

Usage: bench/e2e.py BUILD/bin/tamrie [OTHER/bin/tamrie ...] [--runs N] [--only w1,w3_for]
                    [--writer BUILD/bench/write_workloads]

Builds nothing. The writer (built with -DTAMRIE_BENCH=ON, found beside the first binary's build by
default) writes the five workloads in every shape and an empty program into a fresh folder; each runs
`tamrie PROG.TPR /R /E err stamp` offscreen N times with its home and data folders in that
folder, round by round (each program once a round). A run counts only when its error file is
empty, its stamp is written and the result its program wrote (a real in record 1 of wN.res) is
the expected one. A workload's time is its fastest whole run minus the empty program's fastest.
Several binaries (a before and an after) run in the same rounds, each with a table of its own.
CPython runs ../shared/bench/python_workloads.py in the same sitting, also N times, fastest
taken.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def find_python_workloads():
    """The yardstick in the shared folder beside the checkout, which may be a worktree one folder
    deeper than the main checkout."""
    for folder in HERE.parents:
        candidate = folder / "shared" / "bench" / "python_workloads.py"
        if candidate.is_file():
            return candidate
    return HERE.parent.parent / "shared" / "bench" / "python_workloads.py"


PYTHON_WORKLOADS = find_python_workloads()


def load():
    return Path("/proc/loadavg").read_text().split()[:3]


def run_tamrie(binary, folder, name, env):
    """One whole run: its time and its processor time (user and system) in ms, and the result its
    program wrote; raises when the run did not end well."""
    err, stamp, result = folder / f"{name}.err", folder / f"{name}.stamp", folder / f"{name}.res"
    for f in (err, stamp, result):
        f.unlink(missing_ok=True)
    # A blocking wait4: subprocess's own wait with a timeout polls with sleeps of up to 50 ms,
    # which put every time on a 50 ms step. The watchdog gives the same 300 s bound.
    start = time.perf_counter()
    child = subprocess.Popen([str(binary), str(folder / f"{name}.TPR"), "/R", "/E", str(err), str(stamp)],
                             env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(300, child.kill)
    watchdog.start()
    try:
        _, status, usage = os.wait4(child.pid, 0)
    except BaseException:
        # Interrupted: the run goes with the folder it runs in.
        child.kill()
        child.wait()
        raise
    finally:
        watchdog.cancel()
    ms = (time.perf_counter() - start) * 1000
    PEAK_KB[(str(binary), name)] = max(PEAK_KB.get((str(binary), name), 0), usage.ru_maxrss)
    child.returncode = os.waitstatus_to_exitcode(status)
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    if child.returncode != 0:
        raise RuntimeError(f"{name}: exit code {child.returncode}")
    if not err.exists() or err.read_bytes():
        raise RuntimeError(f"{name}: run error {err.read_bytes() if err.exists() else 'no error file'!r}")
    if not stamp.exists():
        raise RuntimeError(f"{name}: no stamp")
    return ms, cpu, (struct.unpack("<d", result.read_bytes()[:8])[0] if result.exists() else None)


# The largest resident size of each binary's runs of each program, in KB.
PEAK_KB = {}

# Lua 5.4, the small bytecode interpreter the workloads are also measured against (Debian's
# `lua5.4`); left out when it is not installed.
LUA = shutil.which("lua5.4")
LUA_WORKLOADS = PYTHON_WORKLOADS.parent / "lua_workloads.lua"


def run_lua(name):
    done = subprocess.run([LUA, str(LUA_WORKLOADS), name], capture_output=True, text=True, check=True)
    _, _, ms, value = done.stdout.split()
    return float(ms), value


# The CPython that measures the yardstick: the one running this script unless --python names
# another (a version manager's shim in front of python3 can make this script's own CPython
# another build than the system's).
PYTHON = sys.executable


def run_python(name):
    done = subprocess.run([PYTHON, str(PYTHON_WORKLOADS), name], capture_output=True, text=True, check=True)
    _, _, ms, value = done.stdout.split()
    return float(ms), value


def python_process_ms():
    start = time.perf_counter()
    subprocess.run([PYTHON, "-c", "pass"], check=True)
    return (time.perf_counter() - start) * 1000


def workload_of(name):
    """The workload a shape belongs to (w1 for w1_for), which CPython's figure is for."""
    return name.split("_")[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binaries", type=Path, nargs="+", metavar="binary")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--writer", type=Path)
    parser.add_argument("--python", help="the CPython to measure the yardstick with (default: this script's own)")
    parser.add_argument("--only", help="the workloads to run, by a comma-separated list of names or "
                        "workloads (w1,w3_for)")
    args = parser.parse_args()
    global PYTHON
    if args.python:
        PYTHON = args.python
    binaries = [b.resolve() for b in args.binaries]
    writer = args.writer or binaries[0].parent.parent / "bench" / "write_workloads"
    load_before = load()
    with tempfile.TemporaryDirectory(prefix="tamrie-e2e-") as tmp:
        folder = Path(tmp)
        (folder / "home").mkdir()
        (folder / "share").mkdir()
        subprocess.run([str(writer), str(folder)], check=True)
        expected = dict(line.split() for line in (folder / "expected.txt").read_text().splitlines())
        shapes = list(expected)
        if args.only:
            wanted = set(args.only.split(","))
            shapes = [name for name in shapes if name in wanted or workload_of(name) in wanted]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=str(folder / "home"),
                   XDG_DATA_HOME=str(folder / "share"))
        # Round by round, each program on each binary once a round: a change in the machine's load
        # then falls on the empty program as on the workloads whose times are taken net of it, and
        # on every binary alike.
        # The largest program a child can write (32000 icons) that ends at once: what loading and
        # starting a program of that size costs, net of the empty program. An older writer has none.
        large = [n for n in ("icons32000", "statements32000") if (folder / f"{n}.TPR").is_file()]
        names = ["empty"] + large + shapes
        times = {(b, name): [] for b in range(len(binaries)) for name in names}
        cpus = {(b, name): [] for b in range(len(binaries)) for name in names}
        for _ in range(args.runs):
            for name in names:
                for b, binary in enumerate(binaries):
                    ms, cpu, value = run_tamrie(binary, folder, name, env)
                    if name in expected and (value is None or value != float(expected[name])):
                        raise RuntimeError(f"{binary} {name}: the result is {value}, not {expected[name]}")
                    times[(b, name)].append(ms)
                    cpus[(b, name)].append(cpu)
        python = {}
        for workload in dict.fromkeys(workload_of(name) for name in shapes):
            runs = [run_python(workload) for _ in range(args.runs)]
            if any(float(value) != float(expected[workload]) for _, value in runs):
                raise RuntimeError(f"python {workload}: a result differs from {expected[workload]}")
            python[workload] = min(ms for ms, _ in runs)
        python_empty = min(python_process_ms() for _ in range(args.runs))
        lua = {}
        if LUA and LUA_WORKLOADS.is_file():
            for workload in python:
                runs = [run_lua(workload) for _ in range(args.runs)]
                if any(float(value) != float(expected[workload]) for _, value in runs):
                    raise RuntimeError(f"lua {workload}: a result differs from {expected[workload]}")
                lua[workload] = min(ms for ms, _ in runs)
    # The processor time tells, on a loaded machine, how much of a run's time was waiting. The
    # last column compares a shape with the fastest shape of its workload.
    for b, binary in enumerate(binaries):
        tamrie = {name: min(times[(b, name)]) for name in names}
        tamrie_cpu = {name: min(cpus[(b, name)]) for name in names}
        net = {name: tamrie[name] - tamrie["empty"] for name in shapes}
        fastest = {}
        for name in shapes:
            fastest[workload_of(name)] = min(fastest.get(workload_of(name), net[name]), net[name])
        print(binary)
        print(f"{'workload':<18}{'Tamrie ms':>10}{'CPython ms':>12}{'ratio':>8}{'Lua ms':>8}{'ratio':>8}"
              f"{'Tamrie CPU ms':>15}{'/fastest':>10}")
        for name in shapes:
            cpu = tamrie_cpu[name] - tamrie_cpu["empty"]
            py = python[workload_of(name)]
            lu = lua.get(workload_of(name))
            best = fastest[workload_of(name)]
            lua_cells = f"{lu:>8.1f}{net[name] / lu:>7.1f}x" if lu else f"{'-':>8}{'-':>8}"
            print(f"{name:<18}{net[name]:>10.1f}{py:>12.1f}{net[name] / py:>7.1f}x{lua_cells}{cpu:>15.1f}"
                  f"{net[name] / best if best > 0 else 0:>9.2f}x")
        print(f"empty program, whole process: Tamrie {tamrie['empty']:.1f} ms (CPU {tamrie_cpu['empty']:.1f} ms), "
              f"CPython {python_empty:.1f} ms ({tamrie['empty'] / python_empty:.1f}x)")
        for name in large:
            what = ("32000-icon program ending at once" if name == "icons32000"
                    else "32000-icon program running every statement")
            peak = PEAK_KB.get((str(binary), name), 0) - PEAK_KB.get((str(binary), "empty"), 0)
            print(f"{what}, net of the empty program: {tamrie[name] - tamrie['empty']:.1f} ms "
                  f"(CPU {tamrie_cpu[name] - tamrie_cpu['empty']:.1f} ms), peak memory +{peak / 1024:.1f} MB; "
                  f"whole process {tamrie[name]:.1f} ms")
    print(f"minimum of {args.runs} runs; load before {' '.join(load_before)}, after {' '.join(load())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
