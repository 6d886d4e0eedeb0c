"""What the fixture services that run as child processes of a test share
(log_service, timestamp_service): the reply modes of their command line,
the serving loop that ends by itself, and the test's handle on one."""
import argparse
import os
import subprocess
import threading
import time


def reply_modes(modes):
    """An argparse type: one of `modes`, or several separated by commas."""
    def parse(text):
        if not all(mode in modes for mode in text.split(",")):
            raise argparse.ArgumentTypeError(f"modes are {', '.join(modes)}")
        return text
    return parse


def serve(server, service, name, host, port_file):
    """Writes the chosen port to `port_file` (whole, or not at all) and
    serves until `service.expired()`, a Ctrl-C or `service.stopping`."""
    port = server.server_address[1]
    if port_file:
        tmp = port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{port}\n")
        os.replace(tmp, port_file)
    print(f"{name} on {host}:{port}", flush=True)
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2})
    thread.start()
    try:
        while not service.expired():
            service.stopping.wait(0.5)
    except KeyboardInterrupt:
        pass
    finally:
        service.stopping.set()
        server.shutdown()
        server.server_close()
        thread.join()
    return 0


class Child:
    """A service as a child process: `with` starts it and waits until it
    names its port (`port`), and ends it."""

    def __init__(self, argv, port_file, what, start_timeout, stale=()):
        self._argv = argv
        self._port_file = port_file
        self._what = what
        self._start_timeout = start_timeout
        self._stale = [port_file, *stale]
        self.process = None
        self.port = None

    def __enter__(self):
        for stale in self._stale:
            if os.path.exists(stale):
                os.remove(stale)
        self.process = subprocess.Popen(self._argv, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + self._start_timeout
        while not os.path.exists(self._port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                raise RuntimeError(f"{self._what} did not start: " + " ".join(self._argv))
            time.sleep(0.02)
        with open(self._port_file) as f:
            self.port = int(f.read())
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
