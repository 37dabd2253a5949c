#!/usr/bin/env python3
"""The emulator through which ctest runs the Windows test programs (and gtest lists their
tests): wine, and the run made once more when wine ended it as it started (see
harness.run_captured). The program's streams come out after it ended, stdout first.

Usage: wine_run.py WINE PROGRAM [ARGUMENT...]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
from harness import run_captured  # noqa: E402


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    proc = run_captured(sys.argv[1:])
    sys.stdout.buffer.write(proc.stdout)
    sys.stdout.flush()
    sys.stderr.buffer.write(proc.stderr)
    sys.exit(proc.returncode if proc.returncode >= 0 else 128 - proc.returncode)


if __name__ == "__main__":
    main()
