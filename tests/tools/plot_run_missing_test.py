#!/usr/bin/env python3
"""tools/plot_run.py run by a python3 without matplotlib: status 1, and a message that names the
interpreter and the ways out (./run.sh EXAMPLE --plot, or the install command).

    plot_run_missing_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1])
TOOL = os.path.join(SOURCE, "tools", "plot_run.py")

# The tool as a script, with every import of matplotlib failing as it does where it is missing.
WITHOUT_MATPLOTLIB = ("import runpy, sys; sys.modules['matplotlib'] = None; "
                      "sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], run_name='__main__')")


def main():
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([sys.executable, "-c", WITHOUT_MATPLOTLIB, TOOL, folder],
                              capture_output=True, text=True, timeout=60)
    faults = []
    if done.returncode != 1:
        faults.append("status %d, not 1" % done.returncode)
    for needed in ["matplotlib is missing in " + sys.executable + ", the python3 running this tool",
                   "./run.sh EXAMPLE --plot", "install python3-matplotlib"]:
        if needed not in done.stderr:
            faults.append("no \"%s\" in the message" % needed)
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
            sys.executable + " -m pip install matplotlib" not in done.stderr:
        faults.append("no install command for " + sys.executable)
    for fault in faults:
        print("plot_run_missing_test.py: " + fault, file=sys.stderr)
    if faults:
        print(done.stderr, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
