"""The Windows installer: built from this build as the `msi` target builds it, installed under
wine with `msiexec /i ... /qn`, it puts every installed file into Program Files\\plottex, the
programs on the system PATH of a fresh cmd (which converts a file from any folder) and a
Start-menu entry for the documentation; a newer version replaces an older one in place, an older
one never replaces a newer; and `msiexec /x ... /qn` leaves nothing behind: no file, no PATH
entry, no registry key of the product. Run with its dialogs, it shows the licence, installs on
Install and changes nothing on Cancel; the buttons are pressed by dialog_button.exe.

Every test runs in a wine prefix of its own, made for it and removed after it.

Usage: windows_msi_test.py CMAKE BUILD_DIR SOURCE_DIR WIXL WIXL_HEAT MSIBUILD DIALOG_BUTTON
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import WINE_FALSE_START_TRIES, is_wine_false_start  # noqa: E402

CMAKE = BUILD_DIR = SOURCE_DIR = WIXL = WIXL_HEAT = MSIBUILD = DIALOG_BUTTON = None
VERSION = "2.1"
UPGRADE_CODE = None  # read from the installer's source
ENVIRONMENT_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
INSTALL_DIR = r"C:\Program Files\plottex"


def make_msi(work, version):
    """Builds the installer of this build as the given version; returns its path."""
    output = os.path.join(work, f"plottex-{version}-x64.msi")
    proc = subprocess.run([CMAKE, f"-DBUILD_DIR={BUILD_DIR}", f"-DWORK_DIR={work}/msi-{version}",
                           f"-DOUTPUT={output}", f"-DVERSION={version}",
                           f"-DWXS={SOURCE_DIR}/cmake/windows/plottex.wxs", f"-DWIXL={WIXL}",
                           f"-DWIXL_HEAT={WIXL_HEAT}", f"-DMSIBUILD={MSIBUILD}",
                           "-P", f"{SOURCE_DIR}/cmake/windows/make_msi.cmake"],
                          capture_output=True, text=True)
    if proc.returncode != 0:
        raise AssertionError(f"the installer {version} was not built:\n{proc.stdout}{proc.stderr}")
    return output


def squished(guid):
    """A GUID as Windows Installer names its registry keys: each part's hex digits reversed,
    those of the last two parts pairwise."""
    parts = guid.strip("{}").upper().split("-")
    tail = "".join(parts[3:])
    return ("".join(part[::-1] for part in parts[:3])
            + "".join(tail[i + 1] + tail[i] for i in range(0, len(tail), 2)))


class Prefix:
    """A wine prefix of its own with one persistent server, so that nothing of one test (PATH,
    registry, files) reaches another or the developer's prefix."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="plottex-msi-")
        # No menu entries or file associations on the Linux side (winemenubuilder writes those
        # into the home folder).
        self.env = {"PATH": "/usr/bin:/bin", "WINEPREFIX": self.path, "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "winemenubuilder.exe=d", "LC_ALL": "C.UTF-8"}
        if "HOME" in os.environ:
            self.env["HOME"] = os.environ["HOME"]
        # The first run makes the prefix and starts its background services, which must not
        # hold the pipes of any later run.
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                 "stderr": subprocess.DEVNULL, "env": self.env, "timeout": 180,
                 "start_new_session": True}
        subprocess.run(["wineserver", "-p"], check=True, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], check=True, **quiet)
        # Windows that no display shows: the dialogs work, and a test needs no X server. The
        # prefix starts again with it, so that no process made before it stays.
        self.wine("reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Graphics", "/d", "null",
                  "/f")
        subprocess.run(["wineserver", "-k"], check=False, **quiet)
        subprocess.run(["wineserver", "-w"], check=False, **quiet)
        subprocess.run(["wineserver", "-p"], check=True, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], check=True, **quiet)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(self.path, ignore_errors=True)

    def wine(self, *args, check=True):
        # The output goes to files, not pipes: a wine process started on the way (the desktop's
        # explorer.exe, started by whichever program first needs it) inherits the handles and
        # outlives the run, and would hold a pipe open until the timeout. A run that wine ended
        # as it started is made again.
        argv = ["wine", *args]
        for _ in range(WINE_FALSE_START_TRIES):
            with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                proc = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=err, timeout=180,
                                      start_new_session=True)
                out.seek(0)
                err.seek(0)
                proc.stdout, proc.stderr = out.read(), err.read()
            if not is_wine_false_start(argv, proc):
                break
        if check and proc.returncode != 0:
            raise AssertionError(f"wine {' '.join(args)}: exit {proc.returncode}\n{proc}")
        return proc

    def start(self, *args):
        """Starts a wine program without waiting for it."""
        return subprocess.Popen(["wine", *args], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    def press(self, title, button):
        """Waits for a dialog of that title with that button, presses it and returns the texts
        the dialog showed."""
        proc = self.wine(DIALOG_BUTTON, title, button, "30", check=False)
        text = proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n").replace("\r", "\n")
        if proc.returncode != 0:
            raise AssertionError(f"no dialog {title!r} with a button {button!r}")
        return text

    def unix(self, windows_path):
        """The file behind a path of drive C."""
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.path, "drive_c", *windows_path[3:].split("\\"))

    def copy_in(self, source):
        """Copies an installer to C:\\ and returns its Windows path."""
        shutil.copy(source, os.path.join(self.path, "drive_c"))
        return "C:\\" + os.path.basename(source)

    def cmd(self, *words):
        """Runs one command line in a fresh cmd; returns its output (CR LF made LF). The words
        go on the line as they are, quoted where they hold a blank."""
        proc = self.wine("cmd", "/c", *words)
        return proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n")

    def system_path(self):
        """The entries of the system PATH."""
        out = self.wine("reg", "query", ENVIRONMENT_KEY, "/v", "PATH").stdout.decode()
        line = next(line for line in out.splitlines() if line.strip().upper().startswith("PATH"))
        return [entry for entry in line.split("REG_EXPAND_SZ", 1)[1].strip().split(";") if entry]

    def registry(self):
        """The whole registry as regedit exports it."""
        self.wine("regedit", "/E", r"C:\registry.reg")
        exported = os.path.join(self.path, "drive_c", "registry.reg")
        with open(exported, "rb") as f:
            text = f.read().decode("utf-16")
        os.remove(exported)
        return text

    def products(self):
        """(DisplayName, DisplayVersion) of every product Programs and Features lists."""
        out = self.wine("reg", "query", UNINSTALL_KEY, "/s").stdout.decode("utf-8", "replace")
        found, name = [], None
        for line in out.splitlines():
            words = line.split(None, 2)
            if len(words) == 3 and words[0] == "DisplayName":
                name = words[2]
            elif len(words) == 3 and words[0] == "DisplayVersion":
                found.append((name, words[2]))
        return found


def software_keys(registry):
    """The keys below any Software key, Wine's own settings left out, each with its values:
    where an installer registers a product (the rest of a wine registry changes by itself)."""
    keys, values = {}, None
    for line in registry.splitlines():
        if line.startswith("["):
            wanted = "\\Software\\" in line + "\\" and "\\Software\\Wine" not in line
            values = keys.setdefault(line[1:-1], []) if wanted else None
        elif line and values is not None:
            values.append(line)
    return keys


def named_by_a_code(key):
    """Whether a key is named by a product's, feature's or component's code, as Windows
    Installer names the keys of what it installs: {GUID} or its 32 hex digits."""
    name = key.rsplit("\\", 1)[-1]
    return re.fullmatch(r"\{[-0-9A-Fa-f]{36}\}|[0-9A-Fa-f]{32}", name) is not None


class WindowsMsiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="plottex-msi-build-")
        cls.msi = make_msi(cls.work, VERSION)
        cls.stage = os.path.join(cls.work, f"msi-{VERSION}", "stage")
        cls.stage_files = sorted(
            os.path.relpath(os.path.join(root, name), cls.stage)
            for root, _, names in os.walk(cls.stage) for name in names)
        cls.programs = [os.path.basename(name) for name in cls.stage_files
                        if name.startswith("bin" + os.sep) and name.endswith(".exe")]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.prefix = Prefix()
        self.addCleanup(self.prefix.close)

    def installed_path(self, staged):
        """Where a file of the installed tree lands: bin/ in the folder itself."""
        parts = staged.split(os.sep)
        if parts[0] == "bin":
            parts = parts[1:]
        return INSTALL_DIR + "\\" + "\\".join(parts)

    def assert_left_nothing(self, path_before, keys_before):
        prefix = self.prefix
        self.assertFalse(os.path.exists(prefix.unix(INSTALL_DIR)))
        for menu in self.start_menus():
            self.assertFalse(os.path.exists(os.path.join(menu, "plottex")), menu)
        # Compared entry by entry: wine, unlike Windows, leaves the entry's separator behind.
        self.assertEqual(prefix.system_path(), path_before)
        registry = prefix.registry()
        # The first product in a prefix makes Windows Installer's own empty folders, which
        # Windows has before any product; the product's keys, named by its codes, are gone.
        after = software_keys(registry)
        new_keys = {key: after[key] for key in after.keys() - keys_before.keys()}
        self.assertEqual([key for key in new_keys if named_by_a_code(key) or new_keys[key]], [])
        product_keys = {squished(UPGRADE_CODE), UPGRADE_CODE, "plottex"}
        for line in registry.splitlines():
            for word in product_keys:
                self.assertNotIn(word.lower(), line.lower())

    def start_menus(self):
        # The Start menu of all users, where a per-machine installer puts its entries on
        # Windows, and the user's, where wine's Windows Installer puts them.
        user = self.prefix.cmd("echo", "%USERNAME%").strip()
        return [self.prefix.unix(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"),
                self.prefix.unix(f"C:\\users\\{user}\\AppData\\Roaming\\Microsoft\\Windows"
                                 "\\Start Menu\\Programs")]

    def test_installs_on_the_path_and_uninstalls_without_a_trace(self):
        prefix = self.prefix
        path_before = prefix.system_path()
        keys_before = software_keys(prefix.registry())
        msi = prefix.copy_in(self.msi)

        prefix.wine("msiexec", "/i", msi, "/qn")
        for staged in self.stage_files:
            with self.subTest(file=staged):
                self.assertTrue(filecmp.cmp(os.path.join(self.stage, staged),
                                            prefix.unix(self.installed_path(staged)),
                                            shallow=False))
        self.assertEqual(prefix.system_path(), path_before + [INSTALL_DIR + "\\"])
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        links = [os.path.join(menu, "plottex", "plottex documentation.lnk")
                 for menu in self.start_menus()]
        link = next((link for link in links if os.path.exists(link)), None)
        self.assertIsNotNone(link, links)
        with open(link, "rb") as f:
            target = f.read()
        doc = INSTALL_DIR + "\\doc"
        self.assertTrue(doc.encode() in target or doc.encode("utf-16-le") in target, target)

        # A fresh cmd finds every program on the PATH and converts from any folder.
        found = prefix.cmd("for", "%p", "in", "(", *self.programs, ")", "do", "@echo", "%~$PATH:p")
        self.assertEqual([line for line in found.splitlines() if line],
                         [f"{INSTALL_DIR}\\{program}" for program in self.programs])
        work = r"C:\users\Public\site survey-2"
        os.makedirs(prefix.unix(work))
        shutil.copy(os.path.join(SOURCE_DIR, "examples", "survey.txt"), prefix.unix(work))
        prefix.cmd("cd", "/d", work, "&&", "plottex", "survey.txt")
        self.assertTrue(filecmp.cmp(prefix.unix(work + r"\SURVEY.SCR"),
                                    os.path.join(SOURCE_DIR, "examples", "expected", "survey.scr"),
                                    shallow=False))
        self.assertIn(f"plottex-preview {VERSION}", prefix.cmd("plottex-preview", "--version"))

        prefix.wine("msiexec", "/x", msi, "/qn")
        self.assertEqual(prefix.products(), [])
        self.assert_left_nothing(path_before, keys_before)

    def test_a_newer_version_replaces_an_older_in_place(self):
        prefix = self.prefix
        path_before = prefix.system_path()
        keys_before = software_keys(prefix.registry())
        older = prefix.copy_in(make_msi(self.work, "2.0"))
        newer = prefix.copy_in(self.msi)

        prefix.wine("msiexec", "/i", older, "/qn")
        self.assertEqual(prefix.products(), [("plottex", "2.0")])
        prefix.wine("msiexec", "/i", newer, "/qn")
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        self.assertEqual(prefix.system_path(), path_before + [INSTALL_DIR + "\\"])
        for staged in self.stage_files:
            self.assertTrue(os.path.exists(prefix.unix(self.installed_path(staged))), staged)
        # An older version never replaces a newer one.
        self.assertNotEqual(prefix.wine("msiexec", "/i", older, "/qn", check=False).returncode, 0)
        self.assertEqual(prefix.products(), [("plottex", VERSION)])

        prefix.wine("msiexec", "/x", newer, "/qn")
        self.assertEqual(prefix.products(), [])
        self.assert_left_nothing(path_before, keys_before)

    def test_its_dialogs_show_the_licence_and_do_what_their_buttons_say(self):
        prefix = self.prefix
        msi = prefix.copy_in(self.msi)
        title = f"plottex {VERSION} Setup"
        with open(os.path.join(self.stage, "doc", "LICENSE.txt")) as f:
            licence = [line.rstrip() for line in f if line.strip()]

        run = prefix.start("msiexec", "/i", msi)
        shown = prefix.press(title, "Cancel")
        for line in licence:
            self.assertIn(line, shown)
        self.assertIn(INSTALL_DIR, shown)
        self.assertIn("cancelled", prefix.press(title, "Close"))
        # 1602, the user's cancel (wine hands on its low 8 bits).
        self.assertIn(run.wait(timeout=120), (1602, 1602 % 256))
        self.assertEqual(prefix.products(), [])
        self.assertFalse(os.path.exists(prefix.unix(INSTALL_DIR)))

        run = prefix.start("msiexec", "/i", msi)
        prefix.press(title, "&Install")
        self.assertIn("done", prefix.press(title, "Close"))
        self.assertEqual(run.wait(timeout=120), 0)
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        self.assertTrue(os.path.exists(prefix.unix(INSTALL_DIR + r"\plottex.exe")))

        # Removal with the dialogs asks nothing: no licence, only the end.
        run = prefix.start("msiexec", "/x", msi)
        self.assertIn("done", prefix.press(title, "Close"))
        self.assertEqual(run.wait(timeout=120), 0)
        self.assertEqual(prefix.products(), [])


if __name__ == "__main__":
    CMAKE, BUILD_DIR, SOURCE_DIR, WIXL, WIXL_HEAT, MSIBUILD, DIALOG_BUTTON = sys.argv[1:8]
    with open(os.path.join(SOURCE_DIR, "cmake", "windows", "plottex.wxs")) as f:
        UPGRADE_CODE = re.search(r'UpgradeCode="([-0-9A-F]+)"', f.read()).group(1)
    unittest.main(argv=sys.argv[:1], verbosity=2)
