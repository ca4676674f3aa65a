"""End to end: the service key never leaves the request headers. Whole flows run with a
distinctive key, and every output of both processes (stdout, stderr, usage reports, the
sandbox's request log, the texts on screen at each step) is searched for it."""

import argparse
import json
import os
import sys
import tempfile
import unittest

from kelo_automation import AutomationHost, Sandbox

HOST = None
SANDBOX = None
KEY = "k3y-Zebra-9aa41f-SECRET"
OTHER_KEY = "wrong-Quokka-77c2e0-SECRET"
USER = "e2e-secrets"


class SecretsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.outputs = {}
        self.screens = []

    def tearDown(self):
        self.folder.cleanup()

    def stderr(self, name):
        stream = open(os.path.join(self.folder.name, name), "w+", encoding="utf-8")
        self.addCleanup(stream.close)
        self.outputs[name] = stream
        return stream

    def seen(self, host):
        """Records what the screen shows now."""
        self.screens.append(host.texts())

    def assertKeyNowhere(self, host, sandbox, key):
        for name, stream in self.outputs.items():
            stream.seek(0)
            self.assertNotIn(key, stream.read(), name)
        self.assertNotIn(key, "\n".join(host.transcript), "host stdout")
        self.assertNotIn(key, "\n".join(sandbox.transcript), "sandbox stdout")
        self.assertNotIn(key, json.dumps(self.screens), "texts on screen")

    def start(self, sandbox_args, host_key):
        sandbox = Sandbox(SANDBOX, args=sandbox_args, stderr=self.stderr("sandbox.stderr")).start()
        self.addCleanup(sandbox.stop)
        host = AutomationHost([HOST, "--offscreen"], stderr=self.stderr("host.stderr"),
                              env=dict(os.environ, QT_LOGGING_RULES="*.debug=true")).start()
        self.addCleanup(host.stop)
        host.wait_event("first-frame")
        host.get_result({"apiBaseUrl": sandbox.url, "apiKey": host_key, "userId": USER,
                         "startingPage": "assessments"})
        return sandbox, host

    def test_a_whole_assessment_series_and_its_report(self):
        sandbox, host = self.start(("--api-key", KEY), KEY)
        host.wait_text("0/6 complete")
        self.seen(host)
        host.tap_text("Lower Body Check")
        host.wait_text("QUESTION 1/3")
        self.seen(host)
        host.drag_slider(0, 2)
        host.tap_text("Continue")
        host.wait_text("QUESTION 2/3")
        host.tap_text("Touches at 10 cm or more")
        host.tap_text("Continue")
        host.wait_text("QUESTION 3/3")
        host.tap_text("10 to 30 seconds")
        host.tap_text("Complete")
        host.wait_routes(["assessments", "assessment-series", "AssessmentSeriesCompleteDialog"])
        self.seen(host)
        host.tap_text("See All Assessments")
        host.wait_text("1/6 complete")
        self.seen(host)
        host.command_line("back")
        report = host.wait_event("receiveResult")
        host.wait_event("closed")
        self.assertIn('"assessmentsSubmitted":1', report.replace(" ", ""))
        recorded = json.dumps(sandbox.requests(api_only=False))
        self.assertIn("/api/v1/assessment_values", recorded)
        self.assertNotIn(KEY, recorded, "the sandbox's request log")
        host.stop()
        sandbox.stop()
        self.assertKeyNowhere(host, sandbox, KEY)

    def test_a_refused_key_and_a_failing_service(self):
        for name, sandbox_args in (
                ("refused key", ("--api-key", KEY)),
                ("failing service", ("--api-key", OTHER_KEY, "--fail", "/api/v1/assessments=500"))):
            with self.subTest(name):
                self.outputs.clear()
                self.screens.clear()
                sandbox, host = self.start(sandbox_args, OTHER_KEY)
                host.wait_text("Something went wrong.")
                self.seen(host)
                host.tap_text("GO BACK")
                host.wait_event("receiveResult")
                host.wait_event("closed")
                host.stop()
                sandbox.stop()
                self.assertKeyNowhere(host, sandbox, OTHER_KEY)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
