"""Whole sessions of the real client, one after another, in the harness's
prefix: start, login page, game window, back, close. Counts the sessions
that end cleanly, that end with another code, that hang (no end within the
bound), that fail a step, and the crash records the client wrote. Runs
inside scripts/harness.sh; bench/soak/run.sh starts several in parallel.

Usage: soak.py --runs N --out DIR [--heap-check]
"""
import argparse
import json
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from orvel import demo_sites, session, winetest

SCREEN_WIDTH = 1600  # the harness's Xvfb
END_BOUND = 90  # s from the last window's close to the process's end
# Tail and free checks and parameter validation of every heap, as the
# system's global flags would set them for this program.
HEAP_FLAGS = "0x70"


def client_env(prefix, heap_check):
    extra = dict(session.SAFE_ENV)
    if heap_check:
        extra["WINEDEBUG"] = "warn+heap,err+heap"
    return prefix.env(**extra)


def enable_heap_checks(prefix):
    key = ("HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\"
           "Image File Execution Options\\" + session.EXE)
    prefix.run_wine(["reg", "add", key, "/v", "GlobalFlag", "/t", "REG_DWORD", "/d", HEAP_FLAGS,
                     "/f"])


def kill_client(prefix):
    for pid in session.client_processes(prefix):
        try:
            subprocess.run(["kill", "-9", str(pid)], check=False)
        except OSError:
            pass
    winetest.wait_for(lambda: not session.client_processes(prefix), 30,
                      what="the killed client gone")


def one_session(install, sites, heap_check, log_path, notes):
    """Returns (outcome, detail): outcome one of clean, code, hang, step."""
    prefix = install.prefix
    with open(log_path, "wb") as log:
        client = subprocess.Popen(["wine", install.exe_winpath()], cwd=str(prefix.c_drive()),
                                  env=client_env(prefix, heap_check), stdout=subprocess.DEVNULL,
                                  stderr=log)
        step = "start"
        try:
            mark = len(sites.requests())
            step = "login window"
            login = winetest.wait_for(lambda: (session.windows(prefix, "Game_login") or [None])[0],
                                      120, what="the login window")
            step = "login page loaded"
            winetest.wait_for(lambda: any(r["site"] == "portal" and
                                          r["path"].startswith("/report?event=loaded")
                                          for r in sites.requests()[mark:]), 60,
                              what="the login page loaded")
            step = "game window"
            plays = len([p for p in sites.paths("game") if p.startswith("/play/")])
            x, y = demo_sites.center("portal", "login")
            game = winetest.click_until(
                login["x"] + x, login["y"] + y,
                lambda: (session.windows(prefix, "Game_client") or [None])[0],
                "the game window", timeout=60)
            step = "game page"
            sites.wait_path("game", lambda p: p.startswith("/play/"), "the game page", timeout=60,
                            count=plays + 1)
            step = "game page loaded"
            winetest.wait_for(lambda: any(r["site"] == "game" and
                                          r["path"].startswith("/report?event=loaded")
                                          for r in sites.requests()[mark:]), 60,
                              what="the game page loaded")
            # Maximised by then; its close button sits at the top right.
            game = winetest.wait_for(lambda: [w for w in session.windows(prefix, "Game_client")
                                              if w["w"] == SCREEN_WIDTH], 30,
                                     what="the game window maximised")[0]
            step = "back at the start window"
            closed = lambda: not session.windows(prefix, "Game_client")  # noqa: E731
            try:
                winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16, closed,
                                     "the game window closed", attempts=1, timeout=8)
            except TimeoutError:
                # A click now and then goes nowhere here under load; the
                # window's own close, as Alt+F4 sends it, leads back the same.
                notes.append("game window closed by WM_CLOSE")
                winetest.wininfo("close", game["hwnd"], prefix=prefix)
                winetest.wait_for(closed, 60, what="the game window closed by WM_CLOSE")
            start = winetest.wait_for(lambda: (session.windows(prefix, "Game_start") or [None])[0],
                                      60, what="the start window back")
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 60,
                              what="the login window back")
            step = "close"
            winetest.click_until(start["x"] + session.START_CLOSE[0],
                                 start["y"] + session.START_CLOSE[1],
                                 lambda: not session.windows(prefix, "Game_start"),
                                 "the start window closed", timeout=60)
        except (TimeoutError, RuntimeError, subprocess.TimeoutExpired) as e:
            if client.poll() is not None:
                return "code", f"ended during '{step}' with {client.returncode:#x}"
            kill_client(prefix)
            client.wait(30)
            return "step", f"{step}: {e}"
        try:
            code = client.wait(END_BOUND)
        except subprocess.TimeoutExpired:
            kill_client(prefix)
            client.wait(30)
            return "hang", f"no end {END_BOUND} s after the windows closed"
        try:
            winetest.wait_for(lambda: not session.client_processes(prefix), 30,
                              what="no engine sub-process left")
        except TimeoutError:
            kill_client(prefix)
            return "hang", "an engine sub-process outlived the client"
        return ("clean", "") if code == 0 else ("code", f"exit code {code:#x}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--heap-check", action="store_true")
    args = parser.parse_args()
    # Stopped from outside: the sites still go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    prefix = winetest.Prefix.current()
    install = session.ClientInstall(prefix, uid="12345", suid="soak")
    if args.heap_check:
        enable_heap_checks(prefix)
    work = Path(tempfile.mkdtemp(prefix="soak-", dir=out))
    sites = session.DemoSites(work, probe_file_url="file:///C:/nothing.exe", idle_timeout=3600)
    cache = install.folder / "cef_temp"
    try:
        for run in range(1, args.runs + 1):
            began = time.monotonic()
            run_dir = out / f"run-{run:03d}"
            run_dir.mkdir(exist_ok=True)
            notes = []
            outcome, detail = one_session(install, sites, args.heap_check, run_dir / "stderr.log",
                                          notes)
            records = sorted(cache.glob("crash-*")) if cache.is_dir() else []
            for record in records:
                shutil.move(str(record), run_dir / record.name)
            heap = [line for line in (run_dir / "stderr.log").read_text(errors="replace")
                    .splitlines() if ":err:heap:" in line or ":warn:heap:" in line]
            if outcome != "clean" or records or heap:
                log = cache / "cef.log"
                if log.exists():
                    shutil.copy(log, run_dir / "cef.log")
            else:
                shutil.rmtree(run_dir)
            result = {"run": run, "outcome": outcome, "detail": detail,
                      "records": [r.name for r in records], "heap_messages": len(heap),
                      "notes": notes,
                      "seconds": round(time.monotonic() - began, 1)}
            print(json.dumps(result), flush=True)
            (cache / "cef.log").unlink(missing_ok=True)
    finally:
        sites.stop()


if __name__ == "__main__":
    main()
