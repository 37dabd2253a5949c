"""Runs end-to-end tests against a built plottex binary, or lists them for ctest.

Usage: run.py BINARY NAME  (NAME is a test_*.py module of this folder without .py, or
                            MODULE.CLASS for one test class of it)
       run.py --list       (one line per test class: its label, fast or slow, and MODULE.CLASS)

A BINARY ending in .exe runs under wine. Exits with 77 when every test it ran was skipped, so
that ctest reports the entry as skipped.
"""
import glob
import importlib
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import harness  # noqa: E402

ALL_SKIPPED = 77


def drives_a_terminal(module):
    """A module that imports the terminal harness runs the program at a pseudo-terminal, where
    every test waits for the start-up presentation in real time."""
    terminal = sys.modules.get("terminal")
    return terminal is not None and any(
        value is terminal or getattr(value, "__module__", None) == "terminal"
        for value in vars(module).values())


def test_classes(module):
    """The test classes defined in the module (not imported into it) that hold tests."""
    loader = unittest.defaultTestLoader
    return [value for name, value in sorted(vars(module).items())
            if isinstance(value, type) and issubclass(value, unittest.TestCase) and
            value.__module__ == module.__name__ and loader.getTestCaseNames(value)]


def list_groups():
    """One ctest entry per test class: small enough to run side by side, and a new class is
    picked up without touching the build. A class is slow when it drives a terminal or says
    slow = True (long runs). A module that cannot be imported is listed whole, so that running
    it shows why."""
    for path in sorted(glob.glob(os.path.join(HERE, "test_*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            module = importlib.import_module(name)
        except Exception:  # noqa: BLE001 - reported when the entry runs
            print("fast", name)
            continue
        for cls in test_classes(module):
            slow = drives_a_terminal(module) or getattr(cls, "slow", False)
            print("slow" if slow else "fast", f"{name}.{cls.__name__}")


def main():
    if sys.argv[1:] == ["--list"]:
        list_groups()
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    harness.BINARY = os.path.abspath(sys.argv[1])
    if harness.BINARY.endswith(".exe"):
        harness.use_windows_binary()
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[2])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(ALL_SKIPPED)


if __name__ == "__main__":
    main()
