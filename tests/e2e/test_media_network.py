"""End to end: an exercise's media over a network that fails in every way the module meets
on a phone. The host answers whatever the media server does, a clip that cannot be had
shows as missing with the count-down still, the recordings come with the clip as the page
opens, and a clip in the file cache is played from there rather than fetched again."""

import argparse
import sys
import time
import unittest

from kelo_automation import EndToEnd, Sandbox

HOST = None
SANDBOX = None
USER = "e2e-media"
VIRTUAL = ("--offscreen", "--virtual-time")


def prescribe(running):
    """Answers one assessment for the user, which prescribes four exercises; returns their
    names in list order."""
    running.service("POST", "/api/v1/assessment_values", [{"user_id": USER, "assessment_values": {"10": "2"}}])
    segments = running.service("GET", "/api/v1/body_segments/body_segment_exercises?user_id="
                               + USER + "&exclude_all_equipment=true")["result"]
    return [e["name"] for s in segments for e in s["prescribed_execises"]]


def open_exercise(e2e, running):
    name = prescribe(running)[0]
    host = e2e.host
    e2e.open("prescriptions")
    host.wait_text(name)
    host.tap_text(name)
    host.wait_routes(["prescriptions", "prescription"])
    host.wait_text("PRESCRIPTION")


def media_requests(running, suffix):
    return [r["path"] for r in running.requests(api_only=False) if r["path"].endswith(suffix)]


class SilentMediaServerTest(unittest.TestCase):
    def test_a_media_server_that_never_answers_holds_up_nothing(self):
        with Sandbox(SANDBOX, args=("--fail", "GET /media/*=silent")) as silent, \
                EndToEnd(HOST, sandbox=silent, user_id=USER) as e2e:
            host = e2e.host
            open_exercise(e2e, silent)
            # The clip and its recordings are asked for and none comes (the sandbox records
            # a request once answered); the page waits on its loading view and every command
            # is answered meanwhile.
            host.sleep(1000)
            for _ in range(20):
                self.assertEqual(host.routes(), ["prescriptions", "prescription"])
            self.assertIn("0:30", host.texts())
            started = time.monotonic()
            host.back()
            host.wait_routes(["prescriptions"], timeout=2.0)
            # Far below any network timeout: nothing waited for the server.
            self.assertLess(time.monotonic() - started, 2.0)


class UnplayableClipTest(unittest.TestCase):
    def test_a_clip_that_cannot_be_had_shows_as_missing_and_the_page_still_leaves(self):
        for fault in ("404", "500", "malformed", "cut-short", "wrong-type"):
            with self.subTest(fault=fault), \
                    Sandbox(SANDBOX, args=("--fail", f"GET /media/exercises/*.mp4={fault}")) as failing, \
                    EndToEnd(HOST, sandbox=failing, user_id=USER, host_args=VIRTUAL) as e2e:
                host = e2e.host
                open_exercise(e2e, failing)
                host.wait_text("No video found for this exercise", timeout_ms=10000)
                # The count-down never starts without its clip.
                host.advance(5_000)
                self.assertIn("0:30", host.texts())
                host.back()
                host.wait_routes(["prescriptions"])


class MediaFetchingTest(unittest.TestCase):
    def test_the_recordings_are_fetched_with_the_clip_as_the_exercise_opens(self):
        with Sandbox(SANDBOX) as running, EndToEnd(HOST, sandbox=running, user_id=USER, host_args=VIRTUAL) as e2e:
            host = e2e.host
            open_exercise(e2e, running)
            # Not a millisecond of module time has passed: nothing waited for its turn.
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                spoken = media_requests(running, ".mp3")
                if len(spoken) >= 2:
                    break
                host.sleep(50)
            self.assertEqual(sorted(p.rsplit("_", 1)[-1] for p in spoken), ["name.mp3", "tips.mp3"], spoken)
            self.assertGreaterEqual(len(media_requests(running, ".mp4")), 1)

    def test_a_looping_clip_and_a_second_showing_play_from_the_file_cache(self):
        with Sandbox(SANDBOX) as running, EndToEnd(HOST, sandbox=running, user_id=USER) as e2e:
            host = e2e.host
            open_exercise(e2e, running)
            host.wait_text("0:28", timeout_ms=10000)
            # The sandbox's clips last four seconds: by now the first showing has wrapped
            # at least once, onto the copy the cache stored meanwhile.
            host.sleep(5000)
            running.clear_requests()
            host.sleep(4500)
            self.assertEqual(media_requests(running, ".mp4"), [])

            host.back()
            host.wait_routes(["prescriptions"])
            running.clear_requests()
            host.tap_text(prescribe(running)[0])
            host.wait_text("0:28", timeout_ms=10000)
            self.assertEqual(media_requests(running, ".mp4") + media_requests(running, ".mp3"), [])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
