"""Whole-run measurement shared by the bench scripts: wall time, CPU time and peak
memory of one program run, with an optional time limit, and the page count of a PDF.

Each program runs under GNU time (/usr/bin/time, package `time`), which reports the
program's own peak resident set size. Taken from this script's own wait4(), the
peak would include the Python interpreter's memory, which the child has until its
exec. A run may be given a limit of wall time (it is killed once past it) and one of
CPU time (RLIMIT_CPU, which holds however loaded the machine is); a run stopped by
either is reported as such, with what it had used until then.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import threading
import time


class Run:
    """What one run took: wall and CPU seconds (the CPU's user and system parts too),
    peak RSS in KiB, exit status, and whether it was stopped at its wall-time or
    CPU-time limit."""

    def __init__(self, wall, user, system, peak_kib, status, timed_out, out_of_cpu, stderr):
        self.wall = wall
        self.user = user
        self.system = system
        self.cpu = user + system
        self.peak_kib = peak_kib
        self.status = status
        self.timed_out = timed_out
        self.out_of_cpu = out_of_cpu
        self.stderr = stderr

    @property
    def stopped(self):
        return self.timed_out or self.out_of_cpu


def run_measured(argv, timeout=None, cpu_limit=None):
    """Runs argv to its end, or stops it once `timeout` seconds have passed or it has
    used `cpu_limit` seconds of CPU."""

    def limit_cpu():
        # Inherited by GNU time and the program; each process counts its own CPU.
        resource.setrlimit(resource.RLIMIT_CPU, (int(cpu_limit), int(cpu_limit) + 1))

    with tempfile.NamedTemporaryFile("w+") as report, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        wrapper = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%U %S %M", "-o", report.name] + argv,
                                   stdout=subprocess.DEVNULL, stderr=err,
                                   preexec_fn=limit_cpu if cpu_limit else None)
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
    # GNU time exits with 128 + the signal that ended the program: SIGXCPU at the soft
    # limit, SIGKILL at the hard one (the timer's SIGKILL is told apart by `stopped`).
    out_of_cpu = bool(cpu_limit) and (status == 128 + signal.SIGXCPU or
                                      (status == 128 + signal.SIGKILL and not stopped.is_set()))
    return Run(wall, float(user), float(system), int(peak), status, stopped.is_set(), out_of_cpu, text)


def run_checked(argv, timeout=None):
    """run_measured, ending the script when the program fails (not when it is stopped)."""
    run = run_measured(argv, timeout)
    if run.status != 0 and not run.stopped:
        sys.exit("failed ({}): {}\n{}".format(run.status, " ".join(argv), run.stderr))
    return run


def page_count(pdf):
    out = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    sys.exit("pdfinfo found no page count in " + pdf)
