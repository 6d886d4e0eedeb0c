#!/usr/bin/env python3
"""The browser control, its handler and the bridge against the real engine
under Wine + Xvfb: one run of the test host through the fixture pages.
Usage: test_control.py <control_host.exe>   (inside scripts/harness.sh)"""
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
from pathlib import Path

from orvel import winetest
from fixture_pages import PAGES

CEF_RUNTIME = Path(os.environ.get("ORVEL_CACHE", Path.home() / ".cache/orvel")) / "cef-3.2454.1344"
# Under Wine + Xvfb the engine runs without GPU process; the client gets such
# switches on its command line (the engine reads the process command line).
WINE_SWITCHES = ["--disable-gpu"]
# The page measures its own heap: a collector it can call, exact sizes.
HEAP_SWITCHES = ["--js-flags=--expose-gc", "--enable-precise-memory-info"]

passed = failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {name}: {detail}")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


class Handler(http.server.BaseHTTPRequestHandler):
    requested = []

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        Handler.requested.append(path)
        page = PAGES.get(path)
        if not page:
            self.send_error(404)
            return
        kind, body = page
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def read_reports(path):
    if not path.exists():
        return []
    return path.read_text(encoding="utf-8", errors="replace").splitlines()


def page_reports(lines):
    out = {}
    for line in lines:
        _, _, event = line.partition(" ")
        if event.startswith("page "):
            record = json.loads(event[5:])
            out[record["key"]] = record.get("value")
    return out


def events(lines, prefix):
    return [line.partition(" ")[2] for line in lines if line.partition(" ")[2].startswith(prefix)]


def right_click_new_windows(title):
    """Right-clicks the middle of the largest window titled `title` and
    returns the windows of this program that appeared."""
    # Only this program's windows: other tests may run beside this one.
    windows = winetest.find_windows(name=f"^{title}$")
    before = set(winetest.find_windows(class_name="control_host"))
    if not windows:
        return {"no window " + title}
    geometries = {wid: winetest.window_geometry(wid) for wid in windows}
    wid = max(geometries, key=lambda k: geometries[k][2] * geometries[k][3])
    winetest.xdotool("windowraise", wid)
    x, y, w, h = geometries[wid]
    winetest.click(x + w // 2, y + h // 2, button=3)
    time.sleep(1.5)
    return set(winetest.find_windows(class_name="control_host")) - before


def main():
    exe = Path(sys.argv[1])
    work = Path(tempfile.mkdtemp(prefix="control-", dir=os.environ.get("ORVEL_SCRATCH")))
    shutil.copy(exe, work / exe.name)
    (work / "cef").symlink_to(CEF_RUNTIME)
    report = work / "report.txt"
    prefix = winetest.Prefix.current()

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"

    env = prefix.env(ORVEL_HOST_REPORT=prefix.winpath(report))
    proc = winetest.subprocess.Popen(
        ["wine", str(work / exe.name), f"--host-url={base}/main.html", *WINE_SWITCHES, *HEAP_SWITCHES],
        env=env, cwd=work, stdout=winetest.subprocess.DEVNULL, stderr=open(work / "wine.log", "wb"))
    try:
        # The pages ask for right-clicks and wait for our flags.
        def reported(key):
            winetest.wait_for(lambda: key in page_reports(read_reports(report))
                              or proc.poll() is not None, timeout=300, what=key)

        # A browser without delegate (as the dev tools' own): its popup loads
        # into itself, and its page or frame menus are emptied.
        winetest.wait_for(lambda: "/plain2.html" in Handler.requested or proc.poll() is not None,
                          timeout=120, what="the popup of the plain browser")
        time.sleep(1)
        new = right_click_new_windows("plain_browser")
        check("right-click in a browser without delegate shows no menu", new == set(), new)
        (work / "flag_plain_clicked").write_text("1")

        reported("ready_for_right_click")
        new = right_click_new_windows("control_host")
        # The control is the handler's delegate and sets no menu hook: the
        # engine's own menu is shown.
        check("right-click in the control shows the engine's menu", len(new) == 1, new)
        winetest.xdotool("key", "Escape")
        (work / "flag_right_clicked").write_text("1")
        code = proc.wait(timeout=300)
    finally:
        if proc.poll() is None:
            proc.kill()

    lines = read_reports(report)
    pages = page_reports(lines)
    print("\n".join(lines[-15:]))
    check("host exits 0", code == 0, code)
    check("LoadURL before the browser exists", "load_url browser_exists 0" in events(lines, "load_url")
          and "/main.html" in Handler.requested, events(lines, "load_url"))
    check("load end with 200", "load_end 200" in events(lines, "load_end"), events(lines, "load_end"))
    check("a sub-frame's load end reaches the hook too",
          events(lines, "load_end")[:2] == ["load_end 200", "load_end 200"]
          and "/frame.html" in Handler.requested, events(lines, "load_end"))
    check("a sub-frame calls through the browser and registers on its own",
          pages.get("subframe") == {"echo": "from frame", "register": None}, pages.get("subframe"))
    check("focused input reported editable, then not",
          pages.get("focused_editable") == [True, False], pages.get("focused_editable"))
    check("focus moves to the engine and away with the control's focus",
          pages.get("focus") == [True, False, True], pages.get("focus"))
    check("native function registered once", len(events(lines, "registered")) == 1)
    check("call before registration: no such function",
          pages.get("missing_first") == "Function does not exist.", pages.get("missing_first"))
    check("page call gets JSON reply", pages.get("echo") == {"err": False, "value": {"echo": "hello"}},
          pages.get("echo"))
    check("missing function", pages.get("missing") == {
        "err": True, "value": {"message": "Function does not exist."}}, pages.get("missing"))
    check("invalid arguments", pages.get("invalid") == ["Invalid arguments."] * 3, pages.get("invalid"))
    check("duplicate registration refused",
          pages.get("register") == [None, "Failed to register function."], pages.get("register"))
    check("native call of a page function", pages.get("call_page") == {"sum": 42}
          and "page_result {\"sum\":42}" in events(lines, "page_result"), pages.get("call_page"))
    d = pages.get("dialogs") or {}
    check("dialogs suppressed, page goes on", d.get("confirm") is False and d.get("prompt") is None,
          d)
    q = pages.get("quota") or []
    check("quota 20 MiB granted, 20 MiB + 1 refused",
          len(q) == 2 and q[0] == 20971520 and q[1] != 20971521, q)
    g = pages.get("geometry") or []
    if len(g) == 4:
        g0, g1, g2, g3 = g
        for name, geo in (("initial", g0), ("resized", g1), ("shown again", g3)):
            check(f"browser window covers the control ({name})",
                  (geo["x"], geo["y"], geo["w"], geo["h"]) == (geo["cx"], geo["cy"], geo["cw"], geo["ch"])
                  and geo["w"] > 0, geo)
        check("control follows the window", g1["cw"] == g0["cw"] + 100 and g1["ch"] == g0["ch"] + 100,
              (g0, g1))
        check("hidden control: browser window 0 x 0, not hidden",
              g2["w"] == 0 and g2["h"] == 0 and g2["visible"], g2)
    else:
        check("geometry steps", False, g)
    dv = pages.get("devtools") or []
    check("dev tools open as a 900 x 700 top-level window and close",
          len(dv) == 2 and dv[0] == {"found": True, "w": 900, "h": 700, "top_level": True}
          and dv[1]["found"] is False and events(lines, "devtools") == ["devtools 1", "devtools 0"],
          (dv, events(lines, "devtools")))
    m = pages.get("many_calls") or {}
    # Kept callbacks would hold their closures and promises (6.7 MB for
    # all); the heap after collection stays within 1 MB of where it began.
    check("10 000 sequential calls, nothing left pending",
          m.get("calls") == 10000 and m.get("pending_native") == 0
          and m.get("heap_growth") is not None and m["heap_growth"] < 1_000_000, m)
    # window.open answers a window object even though none is created.
    check("window.open: no window, dropped by the hook", any(e.endswith("/popup-drop.html drop") for e in events(lines, "popup"))
          and "/popup-drop.html" not in Handler.requested, events(lines, "popup"))
    check("target=_blank loads in place when the hook says so",
          any("inplace=1" in e and e.endswith(" load") for e in events(lines, "popup"))
          and "/pending.html" in Handler.requested, events(lines, "popup"))
    check("a popup of a browser without delegate loads into itself",
          "/plain2.html" in Handler.requested)
    check("right-click reached the page", (pages.get("contextmenu_events") or 0) >= 1,
          pages.get("contextmenu_events"))
    a = pages.get("after_reload") or {}
    check("reload drops pending callbacks; late results ignored",
          a == {"released": 3, "echo": "after"} and "stale" not in pages, a)
    before_mute = pages.get("audio_before_mute") or []
    muted = pages.get("audio_muted") or []
    unmuted = pages.get("audio_unmuted") or []
    # Under Wine the clock of the element started first was not seen to move
    # (no sound device: an ALSA null sink); it counts as playing when it is
    # neither paused nor muted. The audio context's clock does move.
    playing = [s for s in before_mute if s["kind"] == "media" and not s["muted"] and not s["paused"]]
    check("audio plays before the mute", len(before_mute) == 2 and len(playing) == 1
          and all(s["audible"] for s in before_mute if s["kind"] == "context"), before_mute)
    check("muted: every source silent, also ones started after the mute",
          len(muted) == 5 and not any(s["audible"] for s in muted), muted)
    check("unmuted: every source plays again", len(unmuted) == 5 and all(
        (not s["muted"] and not s["paused"]) if s["kind"] == "media" else s["audible"]
        for s in unmuted), unmuted)
    check("renderer killed: termination reported, host goes on",
          events(lines, "render_terminated") and pages.get("alive_after_kill") is True,
          events(lines, "render_terminated"))
    check("the control force-closes its browser while the host window still exists",
          "at_destroy released 1 outside 1" in events(lines, "at_destroy"), events(lines, "at_destroy"))
    check("closing ends the loop with no browser left", "loop_ended count 0" in events(lines, "loop_ended")
          and events(lines, "shutdown_done"), events(lines, "loop_ended"))

    # A second, short run: muted before the browser exists.
    report.unlink(missing_ok=True)
    proc = winetest.subprocess.Popen(
        ["wine", str(work / exe.name), f"--host-url={base}/muted_first.html", "--mute-first=1",
         *WINE_SWITCHES], env=env, cwd=work, stdout=winetest.subprocess.DEVNULL,
        stderr=open(work / "wine-muted.log", "wb"))
    try:
        code = proc.wait(timeout=180)
    finally:
        if proc.poll() is None:
            proc.kill()
    m = page_reports(read_reports(report)).get("muted_first") or {}
    check("muted before the browser existed: the first page is silent",
          m.get("media_muted") is True and not (m.get("context_moved") and
                                                m.get("context_state") == "running")
          and code == 0, (m, code))
    server.shutdown()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
