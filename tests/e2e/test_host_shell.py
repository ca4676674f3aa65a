"""End to end: the reference host app, its automation protocol and the module shell."""

import argparse
import json
import sys
import unittest

from kelo_automation import AutomationHost

HOST = None
FRESH_REPORT = ('{"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,'
                '"workoutsStarted":0,"workoutsCompleted":0}')


class HostShellTest(unittest.TestCase):
    def test_configure_then_leave_through_the_close_control(self):
        with AutomationHost([HOST, "--offscreen"]) as host:
            host.wait_text("Powered by")
            self.assertEqual(host.json("routes"), ["splash-page"])

            self.assertEqual(host.send("getResult", {"startingPage": "movement-health-dashboard", "userId": "e2e"}),
                             "ok")
            host.wait_text("Movement\nHealth Dashboard")
            self.assertEqual(host.json("routes"), ["movement-health-dashboard"])

            host.expect_ok("tap-name Close")
            self.assertEqual(host.wait_event("receiveResult"), "receiveResult " + FRESH_REPORT)
            host.wait_event("closed")
            names = [text for _, text in host.events]
            self.assertLess(names.index("receiveResult " + FRESH_REPORT), names.index("closed"))
            self.assertEqual(host.stop(), 0)

    def test_bad_input_is_answered_not_fatal(self):
        with AutomationHost([HOST, "--offscreen"]) as host:
            reply = host.send("getResult", '{"apiKey": "secret-key", ')
            self.assertTrue(reply.startswith("error invalid-payload "), reply)
            self.assertNotIn("secret-key", reply)
            self.assertEqual(host.command_line("tap-name Nothing"), "not-found")
            self.assertTrue(host.command_line("no-such-command").startswith("error "))
            self.assertEqual(host.send("getResult", {"startingPage": "assessment"}), "ok")
            host.wait_text("apiKey & userId params are required")
            self.assertEqual(host.json("routes"), ["empty-keys"])

    def test_wait_drawn_answers_at_a_frame_that_shows_the_text(self):
        with AutomationHost([HOST, "--offscreen"]) as host:
            # The launch screen's spinner turns, so frames keep coming.
            host.wait_event("first-frame")
            host.wait_drawn("Powered by")
            self.assertEqual(host.command_line("wait-drawn 300 Nothing like it"), "timeout")
            host.wait_drawn("Powered by")
            self.assertEqual(host.json("routes"), ["splash-page"])

    def test_config_file_is_sent_once_the_module_is_up(self):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as config:
            json.dump({"startingPage": "minis"}, config)
        with AutomationHost([HOST, "--offscreen", "--config", config.name]) as host:
            host.wait_routes(["minis"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    args, rest = parser.parse_known_args()
    HOST = args.host
    unittest.main(argv=[sys.argv[0]] + rest)
