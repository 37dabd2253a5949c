"""The Windows installer: built from this build as the `msi` target builds it, its database is
as Windows Installer expects it (msitools' msiinfo reads it: the summary's title, every
component with a key path, the upgrade rows, the icon and the entry under Apps). Installed under
wine with `msiexec /i ... /qn`, it puts every installed file into Program Files\\plottex, the
programs on the system PATH of a fresh cmd (which converts a file from any folder), a Start-menu
entry for the documentation and one entry under Apps with its icon, publisher, version, folder,
size and README; a newer version, or a rebuild of the same one, replaces the installed one in
place, an older one never replaces a newer; and `msiexec /x ... /qn` leaves nothing behind: no
file, no PATH entry, no registry key of the product. Run with its dialogs, it shows the licence,
installs on Install and changes nothing on Cancel, and a removal speaks of removal; the buttons
are pressed by dialog_button.exe.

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
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import WINE_FALSE_START_TRIES, is_wine_false_start  # noqa: E402

CMAKE = BUILD_DIR = SOURCE_DIR = WIXL = WIXL_HEAT = MSIBUILD = MSIINFO = DIALOG_BUTTON = None
VERSION = "2.1"
UPGRADE_CODE = None  # read from the installer's source
ENVIRONMENT_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
USER_ENVIRONMENT_KEY = r"HKCU\Environment"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
INSTALL_DIR = r"C:\Program Files\plottex"


def make_msi(work, version, build="first", sign=(), scope="perMachine"):
    """Builds the installer of this build as the given version (each build of it a product of
    its own, as a rebuild is), signed with sign's (certificate, key), for all users or, with
    scope "perUser", for one; returns its path."""
    os.makedirs(os.path.join(work, build), exist_ok=True)
    output = os.path.join(work, build, f"plottex-{version}-x64.msi")
    proc = subprocess.run([CMAKE, f"-DBUILD_DIR={BUILD_DIR}",
                           f"-DWORK_DIR={work}/msi-{version}-{build}", f"-DOUTPUT={output}",
                           f"-DVERSION={version}", f"-DWXS={SOURCE_DIR}/cmake/windows/plottex.wxs",
                           f"-DWIXL={WIXL}", f"-DWIXL_HEAT={WIXL_HEAT}", f"-DMSIBUILD={MSIBUILD}",
                           f"-DPYTHON={sys.executable}", f"-DSCOPE={scope}",
                           *[f"-DSIGN_{name}={path}" for name, path in zip(("CERT", "KEY"), sign)],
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
        self.root = tempfile.mkdtemp(prefix="plottex-msi-")
        self.path = os.path.join(self.root, "prefix")
        os.mkdir(self.path)
        # wineserver keeps its socket in a folder of the temporary folder, which it leaves
        # behind: its own, removed with the prefix.
        os.mkdir(os.path.join(self.root, "tmp"))
        # No menu entries or file associations on the Linux side (winemenubuilder writes those
        # into the home folder).
        self.env = {"PATH": "/usr/bin:/bin", "WINEPREFIX": self.path, "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "winemenubuilder.exe=d", "LC_ALL": "C.UTF-8",
                    "TMPDIR": os.path.join(self.root, "tmp")}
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
        subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(self.root, ignore_errors=True)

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

    def copy_in(self, source, name=None):
        """Copies an installer to C:\\ (under its own name, or the one given) and returns its
        Windows path."""
        name = name or os.path.basename(source)
        shutil.copy(source, os.path.join(self.path, "drive_c", name))
        return "C:\\" + name

    def cmd(self, *words):
        """Runs one command line in a fresh cmd; returns its output (CR LF made LF). The words
        go on the line as they are, quoted where they hold a blank."""
        proc = self.wine("cmd", "/c", *words)
        return proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n")

    def system_path(self, key=ENVIRONMENT_KEY):
        """The entries of the system PATH (or of the PATH of another key of the environment;
        none when it has no PATH)."""
        out = self.wine("reg", "query", key, check=False).stdout.decode()
        line = next((line for line in out.splitlines()
                     if line.strip().upper().startswith("PATH ")), "PATH REG_SZ ")
        value = re.split(r"REG_(?:EXPAND_)?SZ", line, maxsplit=1)[1].strip()
        return [entry for entry in value.split(";") if entry]

    def registry(self):
        """The whole registry as regedit exports it."""
        self.wine("regedit", "/E", r"C:\registry.reg")
        exported = os.path.join(self.path, "drive_c", "registry.reg")
        with open(exported, "rb") as f:
            text = f.read().decode("utf-16")
        os.remove(exported)
        return text

    def keys(self, key):
        """The values of a key and of every key below it, by the keys' names; the values'
        names in lower case, as the registry ignores their case."""
        out = self.wine("reg", "query", key, "/s").stdout.decode("utf-8", "replace")
        found, values = {}, None
        for line in out.splitlines():
            if line.upper().startswith("HKEY_"):
                values = found.setdefault(line.rsplit("\\", 1)[-1], {})
                continue
            words = line.split(None, 2)
            if values is not None and len(words) >= 2 and words[1].startswith("REG_"):
                values[words[0].lower()] = words[2] if len(words) == 3 else ""
        return found

    def entries(self):
        """The values of every entry Programs and Features lists, by its key's name."""
        return {key: values for key, values in self.keys(UNINSTALL_KEY).items()
                if "displayname" in values}

    def products(self):
        """(DisplayName, DisplayVersion) of every product Programs and Features lists."""
        return [(values["displayname"], values.get("displayversion"))
                for values in self.entries().values()]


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


class InstallerDatabaseTest(unittest.TestCase):
    """The database itself, as msitools' msiinfo reads it: the installer for all users."""
    SCOPE = "perMachine"
    # What the scope decides: ALLUSERS, the folder above the installation's, the Environment
    # row's name (with "*" the system's PATH), the registry values' roots (HKLM 2, HKCU 1; the
    # size in the entry's own key, -1, which is the machine's or the user's).
    ALLUSERS = "1"
    PARENTS = ["ProgramFiles64Folder"]
    PATH_ROW = "=-*PATH"
    ROOTS = ["-1", "2", "2"]

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="plottex-msi-db-")
        cls.msi = make_msi(cls.work, VERSION, scope=cls.SCOPE)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def msiinfo(self, *args):
        return subprocess.run([MSIINFO, *args], check=True, capture_output=True,
                              text=True).stdout

    def table(self, name):
        """The rows of a table as dictionaries of its columns (msiinfo's export: the names, the
        types, the key, then the rows)."""
        columns, _, _, *rows = self.msiinfo("export", self.msi, name).split("\n")
        names = columns.split("\t")
        return [dict(zip(names, row.split("\t"))) for row in rows if row]

    def test_summary_names_the_product(self):
        summary = dict(line.split(": ", 1) for line in self.msiinfo("suminfo", self.msi)
                       .splitlines() if ": " in line)
        self.assertEqual(summary["Title"], f"plottex {VERSION}")
        self.assertEqual(summary["Subject"], f"plottex {VERSION}")
        self.assertEqual(summary["Author"], "The plottex developers")
        self.assertEqual(summary["Template"], "x64;1033")

    def test_folders_path_and_registry_of_its_scope(self):
        properties = {row["Property"]: row["Value"] for row in self.table("Property")}
        self.assertEqual(properties.get("ALLUSERS"), self.ALLUSERS)
        folders = {row["Directory"]: row["Directory_Parent"] for row in self.table("Directory")}
        parents, folder = [], "INSTALLDIR"
        while folders.get(folder) not in (None, "TARGETDIR"):
            folder = folders[folder]
            parents.append(folder)
        self.assertEqual(parents, self.PARENTS)
        self.assertEqual([row["Name"] for row in self.table("Environment")], [self.PATH_ROW])
        self.assertEqual(sorted(row["Root"] for row in self.table("Registry")), self.ROOTS)

    def test_every_component_has_a_key_path_and_one_feature(self):
        components = self.table("Component")
        self.assertGreater(len(components), 10)
        self.assertEqual([c["Component"] for c in components if not c["KeyPath"]], [])
        keys = {row["File"] for row in self.table("File")}
        keys |= {row["Registry"] for row in self.table("Registry")}
        self.assertEqual([c["Component"] for c in components if c["KeyPath"] not in keys], [])
        features = [row["Component_"] for row in self.table("FeatureComponents")]
        self.assertEqual(sorted(features), sorted(c["Component"] for c in components))

    def test_one_product_entry_whatever_was_installed_before(self):
        # One product code and one name; the row that finds installed versions to replace takes
        # those up to this one itself (VersionMaxInclusive, 0x200), the row that refuses a
        # downgrade only newer ones.
        properties = {}
        for row in self.table("Property"):
            self.assertNotIn(row["Property"], properties)
            properties[row["Property"]] = row["Value"]
        self.assertRegex(properties["ProductCode"], r"^\{[-0-9A-F]{36}\}$")
        self.assertEqual(properties["ProductName"], "plottex")
        self.assertEqual(properties["UpgradeCode"], "{%s}" % UPGRADE_CODE)
        rows = {row["ActionProperty"]: row for row in self.table("Upgrade")}
        self.assertEqual(set(rows), {"WIX_UPGRADE_DETECTED", "WIX_DOWNGRADE_DETECTED"})
        replaced = rows["WIX_UPGRADE_DETECTED"]
        self.assertEqual((replaced["VersionMin"], replaced["VersionMax"]), ("", VERSION))
        self.assertTrue(int(replaced["Attributes"]) & 0x200)
        refused = rows["WIX_DOWNGRADE_DETECTED"]
        self.assertEqual((refused["VersionMin"], refused["VersionMax"]), (VERSION, ""))
        self.assertFalse(int(refused["Attributes"]) & 0x100)
        self.assertEqual(properties["ARPPRODUCTICON"], "plottex.ico")
        self.assertEqual([row["Name"] for row in self.table("Icon")], ["plottex.ico"])


class SigningTest(unittest.TestCase):
    """With a certificate and its key, the installer, the programs in it and those of the zip
    are signed, and osslsigncode verifies each signature against the certificate; without them
    nothing is. The certificate is made for the test and removed with it."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="plottex-signing-")
        cls.cert = os.path.join(cls.work, "cert.pem")
        cls.key = os.path.join(cls.work, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=plottex test signing", "-addext",
                        "extendedKeyUsage=codeSigning", "-keyout", cls.key, "-out", cls.cert],
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def verified(self, path):
        """Whether the file carries a signature that the certificate verifies."""
        proc = subprocess.run(["osslsigncode", "verify", "-CAfile", self.cert, "-in", path],
                              capture_output=True, text=True)
        signed = proc.returncode == 0 and "Signature verification: ok" in proc.stdout
        if proc.returncode == 0 and not signed:
            raise AssertionError(proc.stdout)
        return signed

    def programs_in(self, folder):
        found = [os.path.join(root, name) for root, _, names in os.walk(folder)
                 for name in names if name.endswith(".exe")]
        self.assertEqual(len(found), 3, found)
        return found

    def test_the_installer_and_its_programs(self):
        msi = make_msi(self.work, VERSION, "signed", (self.cert, self.key))
        self.assertTrue(self.verified(msi))
        unpacked = os.path.join(self.work, "unpacked")
        os.mkdir(unpacked)
        # msiextract puts the installer's icon into the current folder, whatever -C says.
        subprocess.run(["msiextract", "-C", unpacked, msi], cwd=unpacked, check=True,
                       capture_output=True)
        for program in self.programs_in(unpacked):
            self.assertTrue(self.verified(program), program)
        unsigned = make_msi(self.work, VERSION, "unsigned")
        self.assertFalse(self.verified(unsigned))
        self.assertFalse(any(self.verified(program) for program in
                             self.programs_in(os.path.join(self.work, f"msi-{VERSION}-unsigned"))))

    def test_the_programs_of_the_zip(self):
        cpack = os.path.join(os.path.dirname(CMAKE), "cpack")
        config = os.path.join(BUILD_DIR, "CPackConfig.cmake")
        for signed in (True, False):
            with self.subTest(signed=signed):
                out = os.path.join(self.work, f"zip-{signed}")
                settings = ["-D", f"CPACK_PLOTTEX_SIGN_CERT={self.cert}", "-D",
                            f"CPACK_PLOTTEX_SIGN_KEY={self.key}"] if signed else []
                subprocess.run([cpack, "-G", "ZIP", "--config", config, "-B", out, *settings],
                               check=True, capture_output=True)
                with zipfile.ZipFile(os.path.join(out, "plottex-%s-win64.zip" % VERSION)) as z:
                    z.extractall(os.path.join(out, "unpacked"))
                for program in self.programs_in(os.path.join(out, "unpacked")):
                    self.assertEqual(self.verified(program), signed, program)


class InstallerForOneUserTest(InstallerDatabaseTest):
    """The installer for one user: it asks for no administrator and writes only the user's
    folders, PATH and registry."""
    SCOPE = "perUser"
    ALLUSERS = None
    PARENTS = ["UserPrograms", "LocalAppDataFolder"]
    PATH_ROW = "=-PATH"
    ROOTS = ["-1", "1", "1"]

    def test_asks_for_no_administrator(self):
        summary = dict(line.split(": ", 1) for line in self.msiinfo("suminfo", self.msi)
                       .splitlines() if ": " in line)
        # The word count's bit 3: no elevation needed.
        self.assertTrue(int(summary["Source"].split()[0]) & 8, summary["Source"])


class WindowsMsiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="plottex-msi-build-")
        cls.msi = make_msi(cls.work, VERSION)
        cls.stage = os.path.join(cls.work, f"msi-{VERSION}-first", "stage")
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

    def assert_left_nothing(self, path_before, keys_before, install_dir=INSTALL_DIR):
        prefix = self.prefix
        self.assertFalse(os.path.exists(prefix.unix(install_dir)))
        self.assertEqual(prefix.system_path(USER_ENVIRONMENT_KEY), [])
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
        # The entry under Apps, as Windows Installer writes it from the database, and its icon,
        # which Apps takes from the product's registration.
        ((code, entry),) = prefix.entries().items()
        self.assertEqual(entry.get("publisher"), "The plottex developers")
        self.assertEqual(entry.get("installlocation"), INSTALL_DIR + "\\")
        self.assertEqual(entry.get("readme"), INSTALL_DIR + r"\doc\README.md")
        self.assertTrue(os.path.isfile(prefix.unix(entry["readme"])), entry)
        staged_bytes = sum(os.path.getsize(os.path.join(self.stage, name))
                           for name in self.stage_files)
        self.assertEqual(int(entry.get("estimatedsize", "0"), 16), (staged_bytes + 1023) // 1024)
        registration = prefix.keys(r"HKLM\Software\Classes\Installer\Products")[squished(code)]
        icon = prefix.unix(registration.get("producticon", "C:\\"))
        with open(icon, "rb") as f, \
                open(os.path.join(BUILD_DIR, "resources", "plottex.ico"), "rb") as built:
            self.assertTrue(f.read() == built.read(), "the entry's icon is not the programs'")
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

    def test_a_newer_version_or_a_rebuild_replaces_the_installed_one_in_place(self):
        prefix = self.prefix
        path_before = prefix.system_path()
        keys_before = software_keys(prefix.registry())
        older = prefix.copy_in(make_msi(self.work, "2.0"))
        newer = prefix.copy_in(self.msi)
        rebuilt = prefix.copy_in(make_msi(self.work, VERSION, "rebuild"), "rebuilt.msi")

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
        # A rebuild of the same version is a product of its own, and replaces the installed one:
        # one entry under Apps, the rebuild's.
        (first,) = prefix.entries()
        prefix.wine("msiexec", "/i", rebuilt, "/qn")
        (second,) = prefix.entries()
        self.assertNotEqual(first, second)
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        self.assertEqual(prefix.system_path(), path_before + [INSTALL_DIR + "\\"])
        for staged in self.stage_files:
            self.assertTrue(os.path.exists(prefix.unix(self.installed_path(staged))), staged)

        prefix.wine("msiexec", "/x", rebuilt, "/qn")
        self.assertEqual(prefix.products(), [])
        self.assert_left_nothing(path_before, keys_before)

    def test_the_installer_for_one_user_installs_into_the_users_folders(self):
        prefix = self.prefix
        path_before = prefix.system_path()
        keys_before = software_keys(prefix.registry())
        user = prefix.cmd("echo", "%USERNAME%").strip()
        install_dir = f"C:\\users\\{user}\\AppData\\Local\\Programs\\plottex"
        msi = prefix.copy_in(make_msi(self.work, VERSION, "per-user", scope="perUser"))

        prefix.wine("msiexec", "/i", msi, "/qn")
        # Compared with what that installer was made of (strip stamps the programs anew).
        stage = os.path.join(self.work, f"msi-{VERSION}-per-user", "stage")
        for staged in self.stage_files:
            with self.subTest(file=staged):
                installed = self.installed_path(staged).replace(INSTALL_DIR, install_dir, 1)
                self.assertTrue(filecmp.cmp(os.path.join(stage, staged), prefix.unix(installed),
                                            shallow=False))
        # On the user's PATH, the system's untouched; the Start-menu entry the user's.
        self.assertEqual(prefix.system_path(USER_ENVIRONMENT_KEY), [install_dir + "\\"])
        self.assertEqual(prefix.system_path(), path_before)
        self.assertFalse(os.path.exists(prefix.unix(INSTALL_DIR)))
        self.assertTrue(os.path.exists(os.path.join(self.start_menus()[1], "plottex")))
        # Windows lists a product of one user under HKCU, wine under HKLM.
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        ((code, entry),) = prefix.entries().items()
        self.assertEqual(entry.get("installlocation"), install_dir + "\\")

        prefix.wine("msiexec", "/x", msi, "/qn")
        self.assertEqual(prefix.products(), [])
        self.assertEqual(prefix.keys(r"HKCU\Software").get("plottex"), None)
        self.assert_left_nothing(path_before, keys_before, install_dir)

    def test_its_dialogs_show_the_licence_and_do_what_their_buttons_say(self):
        prefix = self.prefix
        msi = prefix.copy_in(self.msi)
        title = f"plottex {VERSION}"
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
        self.assertIn(f"plottex {VERSION} is installed.", prefix.press(title, "Close"))
        self.assertEqual(run.wait(timeout=120), 0)
        self.assertEqual(prefix.products(), [("plottex", VERSION)])
        self.assertTrue(os.path.exists(prefix.unix(INSTALL_DIR + r"\plottex.exe")))

        # Removal with the dialogs asks nothing: no licence, only the end, worded as removal.
        run = prefix.start("msiexec", "/x", msi)
        shown = prefix.press(title, "Close")
        self.assertIn(f"plottex {VERSION} is removed", shown)
        self.assertNotRegex(shown.lower(), r"install|set up|setup")
        self.assertEqual(run.wait(timeout=120), 0)
        self.assertEqual(prefix.products(), [])


if __name__ == "__main__":
    CMAKE, BUILD_DIR, SOURCE_DIR, WIXL, WIXL_HEAT, MSIBUILD, DIALOG_BUTTON = sys.argv[1:8]
    MSIINFO = os.path.join(os.path.dirname(MSIBUILD), "msiinfo")
    with open(os.path.join(SOURCE_DIR, "cmake", "windows", "plottex.wxs")) as f:
        UPGRADE_CODE = re.search(r'UpgradeCode="([-0-9A-F]+)"', f.read()).group(1)
    unittest.main(argv=sys.argv[:1], verbosity=2)
