"""Small HTTP(S) servers of the tests, in threads of the test itself: a
handler base with the replies they send, and the start and stop of a
server. The fixtures started as child processes (demo_sites, log_service,
timestamp_service) keep their own loops."""
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from orvel import test_pki


class Handler(BaseHTTPRequestHandler):
    """Keep-alive like a real site, and quiet."""
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, body=b"", content_type="text/html; charset=utf-8", status=200,
              headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, status, location):
        self.send_response(status)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()


def start(handler, host="127.0.0.1", port=0, tls=None):
    """A server of `handler` serving in a thread; tls: a certificate kind of
    test_pki ("site", "expired", ...) to speak HTTPS with."""
    server = ThreadingHTTPServer((host, port), handler)
    server.daemon_threads = True
    if tls:
        test_pki.serve_tls(server, tls)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()
