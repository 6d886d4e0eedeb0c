#!/usr/bin/env python3
"""The main job: installs the game with the real installer under Wine against
the loopback demo sites and log service, and leaves the client showing its
login page. Run through scripts/demo.sh, which sets up and builds first and
runs this in a private network namespace with a fresh, empty demo folder.

Everything lives in $ORVEL_BUILD/demo: the prefix, the sites' request log,
the reports the log service received and the screenshots.
"""
import atexit
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

from orvel import demo_sites, winetest
from orvel.log_service import Running as LogService
from orvel.pe_resources import Resources
from orvel.session import START_CLOSE, DemoSites, use_virtual_desktop

ROOT, BUILD = winetest.ROOT, winetest.BUILD.parent

DEMO = BUILD / "demo"
SHOTS = DEMO / "screenshots"
SETUP = BUILD / "win32" / "installer" / "orvelsetup.exe"
INSTALLER_NAME = "zc10001_brsv2.exe"  # uid 10001 once the "zc" is dropped, suid brsv2
LOG_HOST = "127.0.0.5"
LIFETIME = 3600  # the servers end by themselves after an hour without requests
NEXT_SETUP = BUILD / "next" / "win32" / "installer" / "orvelsetup.exe"  # `demo.sh update`


def say(text):
    print(f"demo: {text}", flush=True)


def display_ready():
    current = os.environ.get("DISPLAY")
    if current and subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
        say(f"using the current display {current}")
        return None
    if current:
        # A display reached over TCP (e.g. ssh -X) is outside the namespace.
        say(f"the display {current} cannot be reached from the demo's network namespace")
    out = subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/xvfb.sh"; '
                          f'start_xvfb "{DEMO}/xvfb.log" >&2; echo "$DISPLAY $XVFB_PID"'],
                         capture_output=True, text=True, check=True).stdout.split()
    os.environ["DISPLAY"] = out[0]
    (DEMO / "xvfb.pid").write_text(out[1])
    say(f"no display: started Xvfb on {out[0]}")
    return out[0]


def make_prefix(own_display):
    # The sites' TLS certificates, made with the prefix, which trusts their root.
    os.environ["ORVEL_TEST_PKI"] = str(DEMO / "pki")
    env = dict(os.environ, ORVEL_SCRATCH=str(DEMO))
    subprocess.run([str(ROOT / "scripts" / "wine-prefix.sh")], env=env, check=True)
    for key, value in (("WINEPREFIX", DEMO / "prefix"), ("HOME", DEMO / "home")):
        os.environ[key] = str(value)
    os.environ["WINEDEBUG"] = "-all"
    # No menu entries, no debugger, and never the host's browser.
    os.environ["WINEDLLOVERRIDES"] = "winemenubuilder.exe=d;winedbg.exe=d;winebrowser.exe=d"
    prefix = winetest.Prefix.current()
    # A Windows 10 desktop: under Wine the Windows 7 taskbar pin would run
    # the shell's "taskbarpin" verb, which Wine does not implement as a pin.
    prefix.run_wine(["winecfg", "-v", "win10"])
    if own_display:
        # Xvfb has no window manager: Wine's virtual desktop places the
        # windows (a maximised game window included) as Windows does.
        use_virtual_desktop(prefix)
        prefix.wait_idle()
    subprocess.run([str(ROOT / "scripts" / "wine-up.sh")], check=True)
    return prefix


def register_recorder(prefix):
    # Pages hand addresses to the system browser; here that is a recorder,
    # so nothing leaves the demo for the host's browser.
    recorder_dir = prefix.c_drive() / "recorder"
    recorder_dir.mkdir(exist_ok=True)
    shutil.copy(BUILD / "win64" / "tests" / "client" / "browser_recorder.exe",
                recorder_dir / "browser.exe")
    command = f'"{prefix.winpath(recorder_dir / "browser.exe")}" "%1"'
    for root in ("HKLM", "HKCU"):
        for scheme in ("http", "https"):
            prefix.run_wine(["reg", "add", f"{root}\\Software\\Classes\\{scheme}\\shell\\open\\command",
                             "/ve", "/d", command, "/f"])
    return recorder_dir / "browser.exe.log"


def report_install(prefix, reports):
    folder = prefix.appdata() / "gamenest" / "brsvgw2"
    say(f"installed into {folder}")
    for entry in sorted(folder.iterdir()):
        kind = "folder" if entry.is_dir() else f"{entry.stat().st_size} bytes"
        say(f"  {entry.name:24} {kind}")
    config = folder / "config.ini"
    if config.exists():
        say("config.ini: " + " ".join(config.read_text("cp1252").split()))
    key = r"HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\brsvgw2"
    say("uninstall entry:")
    for line in prefix.reg_query(key).splitlines()[1:]:
        if line.strip():
            say("  " + line.strip())
    for link in sorted(list((prefix.user_dir() / "Desktop").glob("*.lnk")) +
                       list(prefix.appdata().glob("Microsoft/Windows/Start Menu/Programs/**/*.lnk"))):
        say(f"  shortcut {link.relative_to(prefix.c_drive())}")
    lines = [json.loads(l) for l in reports.read_text().splitlines()] if reports.exists() else []
    valid = sum(1 for r in lines if r.get("report", {}).get("signature_valid"))
    say(f"log service received {len(lines)} report(s), {valid} with a valid signature")


def wait_window(prefix, cls, timeout=120):
    return winetest.wait_for(lambda: winetest.find_win32(cls, visible=True, prefix=prefix),
                             timeout, interval=0.5, what=f"visible {cls} window")[0]


def publish_update():
    """The next version as the publisher puts it on the portal."""
    if not NEXT_SETUP.exists():
        sys.exit(f"error: {NEXT_SETUP} missing: run scripts/demo.sh update")
    published = DEMO / "published"
    subprocess.run([str(ROOT / "scripts" / "make-update.sh"), str(NEXT_SETUP), str(published)],
                   check=True, env=dict(os.environ, ORVEL_BUILD=str(BUILD)))
    return published


def installed_version(prefix):
    client = prefix.appdata() / "gamenest" / "brsvgw2" / "orvelbrsvgw.exe"
    return Resources(client).version()["fixed"][0]


def update_itself(prefix):
    """The running client finds the update; the demo closes it as the player
    would; the installer runs and starts the new version."""
    log = prefix.user_dir() / "AppData" / "Local" / "gamenest" / "brsvgw2" / "update" / "update.log"
    winetest.wait_for(lambda: log.exists() and "ready: " in log.read_text(), 300, interval=1,
                      what="the update downloaded by the running client")
    say("the running client " + installed_version(prefix) + " has downloaded the update: "
        + log.read_text().splitlines()[-1])
    start = wait_window(prefix, "Game_start")
    say("closing the client as the player would: it starts the installer and ends")
    closed = time.monotonic()
    winetest.click(start["rect"][0] + START_CLOSE[0], start["rect"][1] + START_CLOSE[1])
    winetest.wait_for(lambda: not winetest.find_win32("Game_start", visible=True, prefix=prefix),
                      60, what="the old client closed")
    winetest.wait_for(lambda: installed_version(prefix) != "1.1.5.1", 600, interval=1,
                      what="the new version installed")
    wait_window(prefix, "Game_login", 300)
    say(f"from closing the client to the new login page: {time.monotonic() - closed:.1f} s")
    time.sleep(2)
    winetest.screenshot(SHOTS / "updated.png")
    say(f"the client now runs version {installed_version(prefix)} ({SHOTS / 'updated.png'})")


def main():
    if not SETUP.exists():
        sys.exit(f"error: {SETUP} missing: run scripts/build.sh first")
    update = sys.argv[1:] == ["update"]
    SHOTS.mkdir(parents=True)
    prefix = make_prefix(own_display=display_ready() is not None)
    recorded = register_recorder(prefix)

    published = publish_update() if update else None
    sites = DemoSites(DEMO, "file:///C:/windows/system32/calc.exe", idle_timeout=LIFETIME,
                      update_dir=published)
    (DEMO / "sites.pid").write_text(str(sites.proc.pid))
    # The sites outlive this script, for the client it leaves running;
    # `demo.sh stop` ends them.
    atexit.unregister(sites.stop)
    (DEMO / "log").mkdir()
    log = LogService(DEMO / "log", host=LOG_HOST, port=80, idle_timeout=LIFETIME,
                     max_lifetime=LIFETIME * 4)
    log.__enter__()
    reports = Path(log.records_path)
    (DEMO / "log_service.pid").write_text(str(log.process.pid))

    downloads = prefix.user_dir() / "Downloads"
    downloads.mkdir(exist_ok=True)
    shutil.copy(SETUP, downloads / INSTALLER_NAME)
    say(f"running the installer {INSTALLER_NAME} (no window: its package runs silent)")
    started = time.monotonic()
    # Not captured: the client the installer starts would inherit the pipes.
    subprocess.run(["wine", prefix.winpath(downloads / INSTALLER_NAME)], timeout=900,
                   env=prefix.env(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    say(f"installer finished in {time.monotonic() - started:.1f} s")
    report_install(prefix, reports)

    login = wait_window(prefix, "Game_login")
    say(f"from starting the installer to the login page: {time.monotonic() - started:.1f} s")
    sites.wait_path("portal", lambda p: p.startswith(demo_sites.ACCESS_PATH), "access page", 60)
    time.sleep(1)  # let the page paint before the picture
    winetest.screenshot(SHOTS / "start-and-login.png")
    say(f"the login page shows in the start window ({SHOTS / 'start-and-login.png'})")

    # Enter the game once for its picture, then come back to the login page.
    x, y = demo_sites.center("portal", "login")
    winetest.click(login["rect"][0] + x, login["rect"][1] + y)
    game = wait_window(prefix, "Game_client", 60)
    time.sleep(2)
    winetest.screenshot(SHOTS / "game.png")
    say(f"the game window ({SHOTS / 'game.png'})")
    winetest.wininfo("close", str(game["hwnd"]), prefix=prefix)
    wait_window(prefix, "Game_login", 60)
    say("back at the login page")
    if recorded.exists():
        say("handed to the system browser: " + ", ".join(recorded.read_text().split()))
    if update:
        update_itself(prefix)
    say(f"the client keeps running on display {os.environ['DISPLAY']}; "
        "stop everything with: scripts/demo.sh stop")


if __name__ == "__main__":
    try:
        main()
    except BaseException:
        subprocess.run([str(ROOT / "scripts" / "demo.sh"), "stop"], check=False)
        raise
