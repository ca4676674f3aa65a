"""End to end: the plain-C example host opens the module against the sandbox, forwards a
back command, and gets the usage report before the module closes."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

from kelo_automation import Sandbox

C_HOST = None
SANDBOX = None


class CHostTest(unittest.TestCase):
    def test_the_c_host_gets_the_usage_report_when_the_user_leaves(self):
        with Sandbox(SANDBOX) as sandbox, tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "config.json")
            with open(config, "w", encoding="utf-8") as out:
                json.dump(sandbox.payload("assessments", user_id="e2e-c-host"), out)
            host = subprocess.Popen([C_HOST, config], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True,
                                    env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            try:
                # The list was asked for: the configuration arrived and the screen is up.
                deadline = time.monotonic() + 15
                while not any(r["path"] == "/api/v1/assessments" for r in sandbox.requests()):
                    self.assertLess(time.monotonic(), deadline, "the module never asked for its list")
                    self.assertIsNone(host.poll(), host.stderr.read() if host.poll() is not None else "")
                    time.sleep(0.05)
                out, err = host.communicate("back\n", timeout=30)
            finally:
                if host.poll() is None:
                    host.kill()
                    host.wait()
            self.assertEqual(host.returncode, 0, err)
            lines = out.splitlines()
            self.assertEqual(lines[-1], "closed")
            method, report = lines[-2].split(" ", 1)
            self.assertEqual(method, "receiveResult")
            self.assertEqual(json.loads(report), {"assessmentsStarted": 0, "assessmentsSubmitted": 0,
                                                  "exercisesViewed": 0, "workoutsStarted": 0,
                                                  "workoutsCompleted": 0})

    def test_a_missing_configuration_file_is_a_usage_error(self):
        result = subprocess.run([C_HOST, "/nonexistent/config.json"], capture_output=True, text=True,
                                timeout=30, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read", result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--c-host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    C_HOST, SANDBOX = args.c_host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
