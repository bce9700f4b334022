#!/usr/bin/env python3
"""Whole-process timing of velmora-mapcheck: spawn, answer, exit; 1000 runs per
input by default (run by hand, never by CI).

Usage: tools/mapcheck/time_mapcheck.py path/to/velmora-mapcheck [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def time_runs(checker, input_path, runs):
    devnull = os.open(os.devnull, os.O_WRONLY)
    times = []
    try:
        for _ in range(runs):
            stdin = os.open(input_path, os.O_RDONLY)
            start = time.perf_counter()
            pid = os.posix_spawn(checker, [checker], os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                               (os.POSIX_SPAWN_DUP2, devnull, 1)])
            os.waitpid(pid, 0)
            times.append((time.perf_counter() - start) * 1000.0)
            os.close(stdin)
    finally:
        os.close(devnull)
    return times


def main():
    checker = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    with tempfile.TemporaryDirectory() as work:
        largest = "VM1-4294967295-60-5-0-5-0-2\n"
        expanded = subprocess.run([checker], input=largest.encode(), capture_output=True,
                                  check=True).stdout + b"\n"
        inputs = {
            "small seed code": b"VM1-1-7-0-50-1-0-1\n",
            "largest seed code (60 planets, density 0)": largest.encode(),
            "its explicit code": expanded,
            "refused code": b"VM1-01-7-0-50-1-0-1\n",
            "1 MB line without line end": b"A" * 1000000,
        }
        for name, data in inputs.items():
            path = os.path.join(work, "input")
            with open(path, "wb") as f:
                f.write(data)
            times = sorted(time_runs(checker, path, runs))
            print(f"{name}: mean {statistics.mean(times):.2f} ms, median {times[len(times) // 2]:.2f} ms, "
                  f"p99 {times[int(len(times) * 0.99) - 1]:.2f} ms, max {times[-1]:.2f} ms ({runs} runs)")


if __name__ == "__main__":
    main()
