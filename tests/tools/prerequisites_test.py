"""tools/prerequisites, run against stand-ins for dpkg-query, apt-get, sudo and id that record
what they were asked, and the places that must install through it.

Usage: prerequisites_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None

# Each stand-in appends its name and arguments to $LOG; dpkg-query knows the packages of
# $INSTALLED as installed, id says the user is $USER_ID.
STAND_INS = {
    "dpkg-query": 'echo "dpkg-query $*" >>"$LOG"\n'
                  'for p in $INSTALLED; do [[ $p == "${@: -1}" ]] && '
                  '{ printf "install ok installed"; exit 0; }; done\nexit 1\n',
    "apt-get": 'echo "apt-get $* frontend=$DEBIAN_FRONTEND" >>"$LOG"\n',
    "sudo": 'echo "sudo" >>"$LOG"\nexec "$@"\n',
    "id": 'echo "$USER_ID"\n',
}


def packages(sets):
    with open(os.path.join(SOURCE_DIR, "tools/packages")) as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    return [package for package_set, package in rows if package_set in sets]


class PrerequisitesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="plottex-prerequisites-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        for name, body in STAND_INS.items():
            self.stand_in(name, body)
        os.symlink(shutil.which("env"), os.path.join(self.bin, "env"))
        self.log = os.path.join(self.dir, "log")

    def stand_in(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!/bin/bash\n" + body)
        os.chmod(path, 0o755)

    def run_script(self, *args, installed=(), user_id=0):
        # Only the stand-ins are on the path, so no real package tool can be reached.
        env = {"PATH": self.bin, "LOG": self.log, "INSTALLED": " ".join(installed),
               "USER_ID": str(user_id)}
        proc = subprocess.run(["/bin/bash", os.path.join(SOURCE_DIR, "tools/prerequisites"),
                               *args], env=env, capture_output=True, timeout=60)
        calls = []
        if os.path.exists(self.log):
            with open(self.log) as f:
                calls = [line for line in f.read().splitlines()
                         if not line.startswith("dpkg-query")]
        return proc, calls

    def test_installs_only_what_is_missing(self):
        readme = packages({"readme"})
        everything = packages({"readme", "ci"})
        self.assertIn("cmake", readme)
        self.assertIn("clang-format-14", everything)
        self.assertNotIn("clang-format-14", readme)
        cases = [
            ((), readme[1:], 0, [readme[0]]),
            (("ci",), everything[:-1], 0, [everything[-1]]),
            ((), readme, 0, None),
            (("ci",), [], 1000, everything),
        ]
        for args, installed, user_id, expected in cases:
            with self.subTest(args=args, installed=len(installed), user_id=user_id):
                if os.path.exists(self.log):
                    os.remove(self.log)
                proc, calls = self.run_script(*args, installed=installed, user_id=user_id)
                self.assertEqual(proc.returncode, 0, proc)
                if expected is None:
                    self.assertEqual((calls, proc.stdout), ([], b""))
                    continue
                sudo = ["sudo"] if user_id else []
                self.assertEqual(calls, sudo + ["apt-get update -qq frontend="] + sudo + [
                    "apt-get install -y -qq %s frontend=noninteractive" % " ".join(expected)])
                self.assertEqual(proc.stdout.decode(), "installing: %s\n" % " ".join(expected))

    def test_without_root_or_sudo_it_says_what_to_run(self):
        os.remove(os.path.join(self.bin, "sudo"))
        proc, calls = self.run_script(installed=packages({"readme"})[1:], user_id=1000)
        self.assertEqual((proc.returncode, calls), (1, []))
        self.assertEqual(proc.stderr.decode(), "tools/prerequisites: not root and no sudo; as root "
                         "run: apt-get install %s\n" % packages({"readme"})[0])

    def test_unknown_set(self):
        proc, calls = self.run_script("everything")
        self.assertEqual((proc.returncode, calls, proc.stderr),
                         (2, [], b"usage: tools/prerequisites [ci|windows]\n"))

    def test_readme_commands_and_ci_install_through_it(self):
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            readme = f.read()
        commands = [line for line in readme.splitlines() if line.startswith("tools/prerequisites")]
        self.assertEqual(len(commands), 2, commands)
        self.assertTrue(all(c.startswith("tools/prerequisites && cmake -S . -B build && ")
                            for c in commands), commands)
        with open(os.path.join(SOURCE_DIR, ".ci/run")) as f:
            self.assertIn("\ntools/prerequisites ci\n", f.read())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SOURCE_DIR = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
