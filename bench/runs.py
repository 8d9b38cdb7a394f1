"""Whole-run measurement shared by the bench scripts: wall time, CPU time and peak
memory of one program run, with an optional time limit, and the page count of a PDF.

Each program runs under GNU time (/usr/bin/time, package `time`), which reports the
program's own peak resident set size. Taken from this script's own wait4(), the
peak would include the Python interpreter's memory, which the child has until its
exec. A run that passes its time limit is killed and reported as such, with what it
had used until then.
"""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time


class Run:
    """What one run took: wall and CPU seconds, peak RSS in KiB, exit status, and
    whether it was stopped at its time limit."""

    def __init__(self, wall, cpu, peak_kib, status, timed_out, stderr):
        self.wall = wall
        self.cpu = cpu
        self.peak_kib = peak_kib
        self.status = status
        self.timed_out = timed_out
        self.stderr = stderr


def run_measured(argv, timeout=None):
    """Runs argv to its end, or kills it once `timeout` seconds have passed."""
    with tempfile.NamedTemporaryFile("w+") as report, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        wrapper = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%U %S %M", "-o", report.name] + argv,
                                   stdout=subprocess.DEVNULL, stderr=err)
        stopped = threading.Event()

        def stop():
            # Kill the program, not GNU time, so that time still reports on it.
            stopped.set()
            try:
                with open("/proc/{0}/task/{0}/children".format(wrapper.pid)) as children:
                    for pid in children.read().split():
                        os.kill(int(pid), signal.SIGKILL)
            except OSError:
                pass

        timer = threading.Timer(timeout, stop) if timeout else None
        if timer:
            timer.start()
        status = wrapper.wait()
        wall = time.perf_counter() - start
        if timer:
            timer.cancel()
        fields = report.read().split()
        err.seek(0)
        text = err.read().decode(errors="replace")
    if len(fields) != 3:
        sys.exit("GNU time reported nothing for: " + " ".join(argv) + "\n" + text)
    user, system, peak = fields
    return Run(wall, float(user) + float(system), int(peak), status, stopped.is_set(), text)


def run_checked(argv, timeout=None):
    """run_measured, ending the script when the program fails (not when it times out)."""
    run = run_measured(argv, timeout)
    if run.status != 0 and not run.timed_out:
        sys.exit("failed ({}): {}\n{}".format(run.status, " ".join(argv), run.stderr))
    return run


def page_count(pdf):
    out = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    sys.exit("pdfinfo found no page count in " + pdf)
