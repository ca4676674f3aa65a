"""The installed package as an integrator meets it: `cmake --install` into a scratch
prefix, the two example hosts configured and built on their own against it with
find_package(KeloModule), the plain-C host run against the sandbox until it gets the usage
report and until its first clip loads the media back end, the Qt host opening the module,
the library exporting the public API only, and the C host running on a minimal Debian
root that holds only the run-time packages of scripts/runtime-packages.txt."""

import argparse
import ctypes
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from kelo_automation import Sandbox  # noqa: E402

BUILD = None
SOURCE = None
SANDBOX = None
DLOPEN_INTERPOSER = None
prefix = None
scratch = None

# What the library may export besides the public API: names the linker defines, and the
# name of its symbol version.
LINKER_SYMBOLS = {"_init", "_fini", "_edata", "_end", "__bss_start", "KELO_MODULE_0.1"}


def run(*command, **options):
    print("$", " ".join(command), flush=True)
    return subprocess.run(command, check=True, **options)


def build_example(name):
    """Configures and builds examples/<name> against the installed package only."""
    binary_dir = os.path.join(scratch, f"build-{name}")
    run("cmake", "-S", os.path.join(SOURCE, "examples", name), "-B", binary_dir, "-G", "Ninja",
        f"-DCMAKE_PREFIX_PATH={prefix}", "-DKELO_WERROR=ON")
    run("cmake", "--build", binary_dir)
    return os.path.join(binary_dir, name)


def as_root(*command, **options):
    """chroot and debootstrap need root; scripts/setup installs with sudo for the same reason."""
    return run(*([] if os.geteuid() == 0 else ["sudo"]), *command, **options)


def runtime_root():
    """A minimal Debian 12 (debootstrap's minbase) with the run-time packages installed by
    apt, maintainer scripts and all, as a host machine has them. Kept in the build folder
    and made again when the list changes."""
    listed = os.path.join(SOURCE, "scripts", "runtime-packages.txt")
    with open(listed, encoding="utf-8") as file:
        packages = [line.strip() for line in file if line.strip() and not line.lstrip().startswith("#")]
    stamp = hashlib.sha256("\n".join(packages).encode()).hexdigest()
    root = os.path.join(BUILD, "runtime-root")
    stamp_file = os.path.join(BUILD, "runtime-root.stamp")
    if os.path.isfile(stamp_file) and open(stamp_file, encoding="utf-8").read() == stamp:
        return root
    as_root("rm", "-rf", root)
    mirror = os.environ.get("KELO_DEBIAN_MIRROR", "http://deb.debian.org/debian")
    as_root("debootstrap", "--variant=minbase", "bookworm", root, mirror, stdout=subprocess.DEVNULL)
    as_root("cp", "/etc/resolv.conf", os.path.join(root, "etc", "resolv.conf"))
    as_root("chroot", root, "apt-get", "-qq", "update")
    as_root("chroot", root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "-y", "-qq",
            "--no-install-recommends", *packages, stdout=subprocess.DEVNULL)
    with open(stamp_file, "w", encoding="utf-8") as file:
        file.write(stamp)
    return root


def mapped(pid, library):
    try:
        with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
            return library in maps.read()
    except FileNotFoundError:
        return False


def setUpModule():
    global prefix, scratch
    scratch = tempfile.mkdtemp(prefix="kelo-package-")
    prefix = os.path.join(scratch, "prefix")
    run("cmake", "--install", BUILD, "--prefix", prefix)


def tearDownModule():
    shutil.rmtree(scratch, ignore_errors=True)


class InstalledPackageTest(unittest.TestCase):
    def library(self):
        libdir = next(d for d in ("lib", "lib64", os.path.join("lib", "x86_64-linux-gnu"))
                      if os.path.exists(os.path.join(prefix, d, "libkelo_module.so")))
        return os.path.join(prefix, libdir, "libkelo_module.so")

    def test_the_prefix_holds_the_headers_the_versioned_library_and_the_cmake_package(self):
        for header in ("kelo_module.h", "module_host.h", "kelo_export.h"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, "include", "kelo", header)), header)
        library = self.library()
        self.assertRegex(os.path.basename(os.path.realpath(library)), r"^libkelo_module\.so\.\d+\.\d+\.\d+$")
        package = os.path.join(os.path.dirname(library), "cmake", "KeloModule")
        for name in ("KeloModuleConfig.cmake", "KeloModuleConfigVersion.cmake", "KeloModuleTargets.cmake"):
            self.assertTrue(os.path.isfile(os.path.join(package, name)), name)

    def test_the_library_exports_the_public_api_and_nothing_else(self):
        listed = subprocess.run(["nm", "--dynamic", "--extern-only", "--defined-only", "--demangle",
                                 self.library()],
                                check=True, capture_output=True, text=True).stdout.splitlines()
        names = [line.split(" ", 2)[2].split("@@")[0] for line in listed if line.count(" ") >= 2]
        public = re.compile(r"^(kelo_\w+|kelo::ModuleHost::.*|(typeinfo|vtable) .*kelo::ModuleHost.*)$")
        stray = [n for n in names if not public.match(n) and n not in LINKER_SYMBOLS]
        self.assertEqual(stray, [], f"{len(stray)} names exported beyond the public API")
        for function in ("kelo_module_create", "kelo_module_deliver_method_call", "kelo_app_create",
                         "kelo_module_handle_back"):
            self.assertIn(function, names)
        self.assertTrue(any(n.startswith("kelo::ModuleHost::ModuleHost(") for n in names))

    def test_the_media_back_end_lies_beside_the_library_which_does_not_link_it(self):
        library = self.library()
        dynamic = subprocess.run(["readelf", "--dynamic", library], check=True, capture_output=True,
                                 text=True).stdout
        needed = re.findall(r"\(NEEDED\).*\[(.+)\]", dynamic)
        self.assertTrue(any(n.startswith("libQt6Quick.so") for n in needed), needed)
        self.assertFalse([n for n in needed if "Multimedia" in n], "Qt Multimedia comes with the first player")
        self.assertEqual(re.findall(r"\(RUNPATH\).*\[(.+)\]", dynamic), ["$ORIGIN"])

        backend = os.path.join(os.path.dirname(library), "libkelo_media.so")
        exported = subprocess.run(["nm", "--dynamic", "--extern-only", "--defined-only", backend],
                                  check=True, capture_output=True, text=True).stdout.split()
        self.assertIn("kelo_media_backend", exported)
        # Loads with everything it needs: Qt Multimedia and the platform code it carries.
        self.assertIsNotNone(ctypes.CDLL(backend, mode=os.RTLD_NOW).kelo_media_backend)

    def test_the_c_host_built_against_the_package_gets_the_usage_report(self):
        c_host = build_example("c_host")
        # The in-tree end-to-end test, run on the binary built from the package.
        run(sys.executable, os.path.join(SOURCE, "tests", "e2e", "test_c_host.py"),
            "--c-host", c_host, "--sandbox", SANDBOX)

    def test_the_media_back_end_loads_from_beside_the_library_whoever_calls_dlopen(self):
        """With a dlopen preloaded in front of the loader, as AddressSanitizer's is, the loader
        no longer searches from the library's run path; the back end must load all the same."""
        c_host = build_example("c_host")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LD_PRELOAD=DLOPEN_INTERPOSER)
        with Sandbox(SANDBOX) as sandbox, tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "config.json")
            with open(config, "w", encoding="utf-8") as out:
                # A video slider: its clip is the first player.
                json.dump(sandbox.payload("assessment", user_id="package-media", assessmentId=1), out)
            host = subprocess.Popen([c_host, config], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True, env=env)
            try:
                deadline = time.monotonic() + 15
                while not mapped(host.pid, "/libkelo_media.so"):
                    if time.monotonic() > deadline or host.poll() is not None:
                        host.kill()
                        self.fail(f"the media back end never loaded: {host.communicate(timeout=15)[1]}")
                    time.sleep(0.05)
            finally:
                if host.poll() is None:
                    host.kill()
                    host.communicate(timeout=15)

    def test_the_c_host_runs_with_only_the_run_time_packages(self):
        """A video question, so that the media back end loads and GStreamer decodes H.264, then
        the usage report on leaving: on a root with only scripts/runtime-packages.txt."""
        c_host = build_example("c_host")
        root = runtime_root()
        # The host and the package at the same paths inside the root: the host's run path
        # names the package's library folder.
        inside = os.path.join(root, "kelo-host")
        # The root outlives the run, kept in the build folder; the copies must not, or each
        # run leaves a package's worth of disk behind in it.
        copied = os.path.join(root, scratch.lstrip("/"))
        self.addCleanup(as_root, "rm", "-rf", inside, copied)
        as_root("rm", "-rf", inside, copied)
        as_root("mkdir", "-p", inside, os.path.dirname(os.path.join(root, prefix.lstrip("/"))))
        as_root("cp", "-a", prefix, os.path.join(root, prefix.lstrip("/")))
        as_root("cp", c_host, os.path.join(inside, "c_host"))
        with Sandbox(SANDBOX) as sandbox:
            config = os.path.join(scratch, "runtime-config.json")
            with open(config, "w", encoding="utf-8") as out:
                json.dump(sandbox.payload("assessment", user_id="package-runtime", assessmentId=1), out)
            as_root("cp", config, os.path.join(inside, "config.json"))
            command = ["/usr/sbin/chroot", root, "/kelo-host/c_host", "/kelo-host/config.json"]
            if os.geteuid() != 0:
                command = ["sudo", *command]
            host = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True, env={"PATH": "/usr/bin:/bin", "HOME": "/tmp",
                                                    "QT_QPA_PLATFORM": "offscreen"})
            try:
                deadline = time.monotonic() + 20
                while not (mapped(host.pid, "/libkelo_media.so") and mapped(host.pid, "/libgstlibav.so")):
                    if time.monotonic() > deadline or host.poll() is not None:
                        host.kill()
                        self.fail(f"the clip's decoder never loaded: {host.communicate(timeout=15)[1]}")
                    time.sleep(0.05)
                # The question opens its information sheet by itself half a second in, and
                # a back with the sheet open closes the sheet: back again until the host
                # leaves, as a person would.
                deadline = time.monotonic() + 30
                while host.poll() is None and time.monotonic() < deadline:
                    try:
                        host.stdin.write("back\n")
                        host.stdin.flush()
                    except BrokenPipeError:
                        break  # it left between the two
                    try:
                        host.wait(timeout=2)
                    except subprocess.TimeoutExpired:
                        pass
                if host.poll() is None:
                    host.kill()
                    self.fail("the host did not leave within 30 s of backs; it wrote:\n"
                              + host.communicate(timeout=15)[1][-4000:])
                out, err = host.communicate(timeout=15)
            finally:
                if host.poll() is None:
                    host.kill()
                    host.communicate(timeout=15)
        self.assertEqual(host.returncode, 0, err)
        self.assertEqual(out.splitlines()[-2:], [
            'receiveResult {"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,'
            '"workoutsStarted":0,"workoutsCompleted":0}', "closed"])

    def test_the_qt_host_built_against_the_package_opens_the_module(self):
        qt_host = build_example("qt_host")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        with Sandbox(SANDBOX) as sandbox, tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "config.json")
            with open(config, "w", encoding="utf-8") as out:
                json.dump(sandbox.payload("assessments", user_id="package-qt-host"), out)
            host = subprocess.Popen([qt_host, config], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True, env=env)
            try:
                deadline = time.monotonic() + 15
                while not any(r["path"] == "/api/v1/assessments" for r in sandbox.requests()):
                    self.assertLess(time.monotonic(), deadline, "the module never asked for its list")
                    self.assertIsNone(host.poll(), "the host ended early")
                    time.sleep(0.05)
            finally:
                host.terminate()
                host.communicate(timeout=15)

            refused = os.path.join(folder, "refused.json")
            with open(refused, "w", encoding="utf-8") as out:
                out.write("[]")
            result = subprocess.run([qt_host, refused], capture_output=True, text=True, timeout=30, env=env)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("invalid-payload", result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--sandbox", required=True)
    parser.add_argument("--dlopen-interposer", required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE, SANDBOX = args.build_dir, args.source_dir, args.sandbox
    DLOPEN_INTERPOSER = args.dlopen_interposer
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
