"""The installed program: `cmake --install` into a prefix, and the Debian package built by cpack
from this build tree: Debian's own checker accepts it, and unpacked into a temporary root it
holds the documentation and its binary converts a file.

Usage: package_test.py CMAKE CPACK BUILD_DIR SOURCE_DIR SANITIZED(0|1)
"""
import filecmp
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE = CPACK = BUILD_DIR = SOURCE_DIR = None
SANITIZED = False

# What a plain build links against: the C library and the C++ run time (with the GCC support
# library that the C++ run time itself depends on), and PROJ, with which plottex-import projects.
RUNTIME_PACKAGES = {"libc6", "libstdc++6", "libgcc-s1", "libproj25"}
# TMPDIR is kept, so that what a program leaves in the temporary folder shows in the suite's
# check of it (tests/tmpdir/).
PINNED_ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TERM": "xterm",
              **{name: os.environ[name] for name in ["TMPDIR"] if name in os.environ}}


# lintian's complaints about a maintainer without an address.
NO_ADDRESS_TAGS = (r"E: plottex: malformed-contact Maintainer |"
                   r'W: plottex: syntax-error-in-debian-changelog "(badly formatted trailer line|'
                   r'found eof where expected more change data or trailer)" '
                   r"\[usr/share/doc/plottex/changelog.gz:")


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, **kwargs)


def convert_with(binary, work_dir):
    """Runs binary on a two-point file in work_dir without a terminal; returns (run, script)."""
    with open(os.path.join(work_dir, "pts.txt"), "w") as f:
        f.write("1,2\n-3.25 0.5\n")
    proc = subprocess.run([binary, "pts.txt"], cwd=work_dir, env=PINNED_ENV, input=b"",
                          capture_output=True, timeout=30, start_new_session=True)
    script_path = os.path.join(work_dir, "PTS.SCR")
    if not os.path.exists(script_path):
        return proc, None
    with open(script_path, "rb") as f:
        return proc, f.read()


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="plottex_package_")
        # -B keeps cpack's staging tree and the package out of the build folder.
        run(CPACK, "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
            "-B", os.path.join(cls.tmp, "out"))
        debs = [n for n in os.listdir(os.path.join(cls.tmp, "out")) if n.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.tmp, "out", debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.decode().rstrip("\n")

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "plottex")
        self.assertEqual(self.field("Version"), "2.1")
        summary, *long_text = self.field("Description").split("\n")
        self.assertIn("AutoCAD", summary)
        self.assertGreaterEqual(len(long_text), 3)
        self.assertTrue(all(line.startswith(" ") for line in long_text), long_text)

    def test_depends_only_on_the_c_and_cxx_run_times_and_proj(self):
        if SANITIZED:
            self.skipTest("a sanitized build links the sanitizer run times as well")
        names = {dep.split()[0] for dep in self.field("Depends").split(", ")}
        self.assertTrue(names, "no Depends line: shlibdeps found nothing")
        self.assertLessEqual(names, RUNTIME_PACKAGES)

    def test_debian_checker_finds_no_error_or_warning(self):
        # lintian leaves a file in its temporary folder (mldbm-elf-*): it gets a folder of the
        # test's, removed with it.
        lintian_tmp = os.path.join(self.tmp, "lintian-tmp")
        os.mkdir(lintian_tmp)
        proc = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb],
                              capture_output=True, env=dict(PINNED_ENV, TMPDIR=lintian_tmp),
                              timeout=600)
        tags = [line for line in proc.stdout.decode().splitlines() if line[:2] in ("E:", "W:")]
        if "<" in self.field("Maintainer"):
            self.assertEqual((proc.returncode, tags), (0, []), proc)
            return
        # Built without a maintainer's address (the project has none): what lintian finds is
        # that missing address, in the control file and in the changelog's trailer, and nothing
        # else.
        self.assertEqual([tag for tag in tags if not re.match(NO_ADDRESS_TAGS, tag)], [], proc)

    def test_homepage_section_and_priority(self):
        # A homepage only where one was configured (-DPLOTTEX_HOMEPAGE), and never a made-up one.
        homepage = self.field("Homepage")
        self.assertRegex(homepage, r"^(https?://[^ ]+)?$")
        self.assertNotRegex(homepage, r"\bexample\.(org|com|net)\b")
        self.assertEqual(self.field("Section"), "graphics")
        self.assertEqual(self.field("Priority"), "optional")

    def test_unpacked_binary_and_manual_pages(self):
        binary = os.path.join(self.root, "usr/bin/plottex")
        self.assertTrue(os.access(binary, os.X_OK))
        for companion in ("plottex-preview", "plottex-import"):
            self.assertTrue(os.access(os.path.join(self.root, "usr/bin", companion), os.X_OK))
        for page in os.listdir(os.path.join(SOURCE_DIR, "man")):
            with self.subTest(page=page):
                packed = os.path.join(self.root, "usr/share/man/man1", page + ".gz")
                assert_packed_as_debian_wants(self, packed)
                with open(os.path.join(SOURCE_DIR, "man", page), "rb") as f:
                    self.assertEqual(gzip.open(packed).read(), f.read())
        work = os.path.join(self.tmp, "work")
        os.mkdir(work)
        proc, script = convert_with(binary, work)
        self.assertEqual(proc.returncode, 0, proc)
        self.assertTrue(proc.stdout.endswith(b"All processing completed.\n"), proc)
        self.assertEqual(script, b"PLINE\r\n1.000,2.000\r\n-3.250,0.500\r\n\r\n")

    def test_documentation_folder(self):
        doc = os.path.join(self.root, "usr/share/doc/plottex")
        self.assertTrue(filecmp.cmp(os.path.join(doc, "README.md"),
                                    os.path.join(SOURCE_DIR, "README.md"), shallow=False))
        compared = filecmp.dircmp(os.path.join(doc, "examples"), os.path.join(SOURCE_DIR, "examples"))
        self.assertEqual((compared.left_only, compared.right_only, compared.diff_files), ([], [], []))
        self.assertEqual(compared.subdirs["expected"].diff_files, [])
        with open(os.path.join(doc, "copyright")) as f:
            copyright_text = f.read()
        homepage = self.field("Homepage")
        if homepage:
            self.assertIn("\nSource: %s\n" % homepage, copyright_text)
        else:
            self.assertNotIn("\nSource:", copyright_text)
        self.assertRegex(copyright_text, r"\nFiles: \*\nCopyright: .+\nLicense: Expat\n")
        # The licence text in DEP-5 form: LICENSE's own lines, indented, " ." for an empty one.
        with open(os.path.join(SOURCE_DIR, "LICENSE")) as f:
            licence = f.read()
        text = licence[licence.index("Permission"):].strip()
        dep5 = "\n".join(" " + (line or ".") for line in text.split("\n"))
        self.assertIn("\nLicense: Expat\n" + dep5 + "\n", copyright_text)
        self.assertNotRegex(copyright_text, r"example\.(org|com)|all-rights-reserved")
        changelog = os.path.join(doc, "changelog.gz")
        assert_packed_as_debian_wants(self, changelog)
        first_entry = gzip.open(changelog).read().decode().split("\n")[0]
        # The newest entry is the version being packaged.
        self.assertRegex(first_entry, r"^plottex \(%s\) " % re.escape(self.field("Version")))


    def test_copyright_lines_agree(self):
        # LICENSE's line, as the copyright file, every manual page and the companions'
        # --version give it.
        with open(os.path.join(SOURCE_DIR, "LICENSE")) as f:
            holder = re.search(r"^Copyright \(c\) (.+)$", f.read(), re.M).group(1)
        with open(os.path.join(self.root, "usr/share/doc/plottex/copyright")) as f:
            self.assertIn("\nCopyright: %s\n" % holder, f.read())
        for page in os.listdir(os.path.join(SOURCE_DIR, "man")):
            with self.subTest(page=page):
                text = gzip.open(os.path.join(self.root, "usr/share/man/man1", page + ".gz")).read()
                section = text.decode().split("\n.SH COPYRIGHT\n")[1].split("\n.SH ")[0]
                self.assertIn("Copyright (C) %s" % holder, section.replace("\n", " "))
                self.assertIn("MIT", section)
        for companion in ("plottex-preview", "plottex-import"):
            with self.subTest(program=companion):
                proc = run(os.path.join(self.root, "usr/bin", companion), "--version",
                           env=PINNED_ENV)
                lines = proc.stdout.decode().split("\n")
                self.assertEqual(lines[0], "%s %s" % (companion, self.field("Version")))
                self.assertEqual(lines[1], "Copyright (C) %s" % holder)
                self.assertIn("MIT", lines[2])


def assert_packed_as_debian_wants(test, path):
    """gzip -9n: best compression marked in the header, no file name and no time stamp."""
    with open(path, "rb") as f:
        header = f.read(10)
    test.assertEqual(header[:3], b"\x1f\x8b\x08", path)
    flags, mtime, extra_flags = header[3], header[4:8], header[8]
    test.assertEqual((flags & 0x08, mtime, extra_flags), (0, b"\0\0\0\0", 2), path)


class InstallTest(unittest.TestCase):
    def test_install_into_a_prefix(self):
        with tempfile.TemporaryDirectory(prefix="plottex_install_") as prefix:
            run(CMAKE, "--install", BUILD_DIR, "--prefix", prefix)
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share/man/man1/plottex.1.gz")))
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share/doc/plottex/copyright")))
            work = os.path.join(prefix, "work")
            os.mkdir(work)
            proc, script = convert_with(os.path.join(prefix, "bin/plottex"), work)
            self.assertEqual(proc.returncode, 0, proc)
            self.assertEqual(script, b"PLINE\r\n1.000,2.000\r\n-3.250,0.500\r\n\r\n")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    CMAKE, CPACK, BUILD_DIR, SOURCE_DIR = (os.path.abspath(a) for a in sys.argv[1:5])
    SANITIZED = sys.argv[5] == "1"
    unittest.main(argv=sys.argv[:1], verbosity=2)
