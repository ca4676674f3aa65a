"""End to end: how the module reaches its service. An https service is verified (a
self-signed certificate is refused unless the host trusts its authority) and a service
that accepts and never answers ends in the error screen, not an endless loading state."""

import argparse
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

from kelo_automation import SANDBOX_API_KEY, EndToEnd, Sandbox

HOST = None
SANDBOX = None
USER = "e2e-transport"


def make_certificate(folder):
    """A self-signed certificate for 127.0.0.1 and its key, made for this run only."""
    certificate = os.path.join(folder, "certificate.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", certificate],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return certificate, key


class HttpsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.certificate, key = make_certificate(cls.folder.name)
        cls.sandbox = Sandbox(SANDBOX, args=("--tls-cert", cls.certificate, "--tls-key", key),
                              ca_file=cls.certificate).start()
        assert cls.sandbox.url.startswith("https://"), cls.sandbox.url

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.sandbox.clear_requests()

    def test_an_unverified_certificate_is_refused(self):
        with EndToEnd(HOST, sandbox=self.sandbox, user_id=USER) as e2e:
            e2e.open("assessments")
            e2e.host.wait_text("Something went wrong.")
            self.assertEqual(self.sandbox.requests(), [], "a request went out over an unverified connection")

    def test_the_service_works_once_the_host_trusts_its_authority(self):
        with EndToEnd(HOST, sandbox=self.sandbox, user_id=USER,
                      host_args=("--offscreen", "--ca-file", self.certificate)) as e2e:
            e2e.open("assessments")
            e2e.host.wait_text("0/6 complete")
            self.assertTrue(self.sandbox.requests())

    def test_an_authority_file_without_a_certificate_stops_the_host_at_once(self):
        empty = os.path.join(self.folder.name, "empty.pem")
        with open(empty, "w", encoding="utf-8"):
            pass
        result = subprocess.run([HOST, "--offscreen", "--ca-file", empty], capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(result.returncode, 2)
        self.assertIn("No PEM certificate could be read", result.stderr)


class SilentServiceTest(unittest.TestCase):
    def test_a_service_that_never_answers_ends_in_the_error_screen(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen()
        accepted = []
        stop = threading.Event()

        def accept():
            listener.settimeout(0.1)
            while not stop.is_set():
                try:
                    accepted.append(listener.accept()[0])  # held open, never answered
                except socket.timeout:
                    pass

        thread = threading.Thread(target=accept, daemon=True)
        thread.start()
        try:
            url = f"http://127.0.0.1:{listener.getsockname()[1]}"
            with EndToEnd(HOST, sandbox_binary=SANDBOX, user_id=USER,
                          host_args=("--offscreen", "--request-timeout", "500")) as e2e:
                e2e.host.get_result({"apiBaseUrl": url, "apiKey": SANDBOX_API_KEY, "userId": USER,
                                     "startingPage": "assessments"})
                e2e.host.wait_text("Something went wrong.")
                self.assertTrue(accepted, "the request never reached the silent service")
                e2e.host.tap_text("GO BACK")
                e2e.host.wait_event("closed")
        finally:
            stop.set()
            thread.join()
            for connection in accepted:
                connection.close()
            listener.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--sandbox", required=True)
    args, rest = parser.parse_known_args()
    HOST, SANDBOX = args.host, args.sandbox
    unittest.main(argv=[sys.argv[0]] + rest)
