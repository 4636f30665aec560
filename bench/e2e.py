#!/usr/bin/env python3
"""The end-to-end bench: the real binary on program files, as a user starts it.

Usage: bench/e2e.py BUILD/bin/tamrie [--runs N] [--writer BUILD/bench/write_workloads]

Builds nothing. The writer (built with -DTAMRIE_BENCH=ON, found beside the binary's build by
default) writes the five workloads and an empty program into a fresh folder; each runs
`tamrie PROG.TPR /R /E err stamp` offscreen N times with its home and data folders in that
folder, round by round (each program once a round). A run counts only when its error file is
empty, its stamp is written and the result its program wrote (a real in record 1 of wN.res) is
the expected one. A workload's time is its fastest whole run minus the empty program's fastest.
CPython runs ../shared/bench/python_workloads.py in the same sitting, also N times, fastest
taken.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

WORKLOADS = ["w1", "w2", "w3", "w4", "w5"]
HERE = Path(__file__).resolve().parent
PYTHON_WORKLOADS = HERE.parent.parent / "shared" / "bench" / "python_workloads.py"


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
    child.returncode = os.waitstatus_to_exitcode(status)
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    if child.returncode != 0:
        raise RuntimeError(f"{name}: exit code {child.returncode}")
    if not err.exists() or err.read_bytes():
        raise RuntimeError(f"{name}: run error {err.read_bytes() if err.exists() else 'no error file'!r}")
    if not stamp.exists():
        raise RuntimeError(f"{name}: no stamp")
    return ms, cpu, (struct.unpack("<d", result.read_bytes()[:8])[0] if result.exists() else None)


def run_python(name):
    done = subprocess.run([sys.executable, str(PYTHON_WORKLOADS), name], capture_output=True, text=True, check=True)
    _, _, ms, value = done.stdout.split()
    return float(ms), value


def python_process_ms():
    start = time.perf_counter()
    subprocess.run([sys.executable, "-c", "pass"], check=True)
    return (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", type=Path)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--writer", type=Path)
    args = parser.parse_args()
    binary = args.binary.resolve()
    writer = args.writer or binary.parent.parent / "bench" / "write_workloads"
    load_before = load()
    with tempfile.TemporaryDirectory(prefix="tamrie-e2e-") as tmp:
        folder = Path(tmp)
        (folder / "home").mkdir()
        (folder / "share").mkdir()
        subprocess.run([str(writer), str(folder)], check=True)
        expected = dict(line.split() for line in (folder / "expected.txt").read_text().splitlines())
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=str(folder / "home"),
                   XDG_DATA_HOME=str(folder / "share"))
        # Round by round, each program once a round: a change in the machine's load then falls on
        # the empty program as on the workloads whose times are taken net of it.
        names = ["empty"] + WORKLOADS
        times = {name: [] for name in names}
        cpus = {name: [] for name in names}
        for _ in range(args.runs):
            for name in names:
                ms, cpu, value = run_tamrie(binary, folder, name, env)
                if name != "empty" and (value is None or value != float(expected[name])):
                    raise RuntimeError(f"{name}: the result is {value}, not {expected[name]}")
                times[name].append(ms)
                cpus[name].append(cpu)
        tamrie = {name: min(times[name]) for name in names}
        tamrie_cpu = {name: min(cpus[name]) for name in names}
        python = {}
        for name in WORKLOADS:
            runs = [run_python(name) for _ in range(args.runs)]
            if any(float(value) != float(expected[name]) for _, value in runs):
                raise RuntimeError(f"python {name}: a result differs from {expected[name]}")
            python[name] = min(ms for ms, _ in runs)
        python_empty = min(python_process_ms() for _ in range(args.runs))
    # The processor time tells, on a loaded machine, how much of a run's time was waiting.
    print(f"{'workload':<10}{'Tamrie ms':>12}{'CPython ms':>12}{'ratio':>9}{'Tamrie CPU ms':>15}")
    for name in WORKLOADS:
        net = tamrie[name] - tamrie["empty"]
        cpu = tamrie_cpu[name] - tamrie_cpu["empty"]
        print(f"{name:<10}{net:>12.1f}{python[name]:>12.1f}{net / python[name]:>8.1f}x{cpu:>15.1f}")
    print(f"empty program, whole process: Tamrie {tamrie['empty']:.1f} ms (CPU {tamrie_cpu['empty']:.1f} ms), "
          f"CPython {python_empty:.1f} ms")
    print(f"minimum of {args.runs} runs; load before {' '.join(load_before)}, after {' '.join(load())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
