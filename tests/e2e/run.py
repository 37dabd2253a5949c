"""Runs one end-to-end test module against a built plottex binary.

Usage: run.py BINARY MODULE  (MODULE is a test_*.py file of this folder, without .py)
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    harness.BINARY = os.path.abspath(sys.argv[1])
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[2])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
