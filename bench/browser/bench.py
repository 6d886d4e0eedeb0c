"""Page -> native -> page round trips through the bridge, against an echo
of the same process messages answered at once on the engine thread (a call of
a name nothing is registered under: render process -> browser process ->
render process, without the hop to the UI thread and the native function).
Both measured by the page with performance.now(), interleaved in blocks of
50, in one run of the control test host. Under Wine the page's clock ticks in
whole milliseconds, so the target compares the medians of block means (each
block's time over its calls), which resolve well below a tick; single calls
give the 99th percentile. Runs inside scripts/harness.sh.

With --payloads it measures instead how the round trip grows with the size of
the argument (1 KB to 1 MB strings, echoed back by the native side)."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from orvel import winetest

TARGET = 1.5  # bridge / echo, medians of block means
CALLS = 1000
BLOCK = 50

PAGE = r"""<script>
function call(name, arg) {
  return new Promise(function (resolve) {
    ClientWebInstance.call(name, arg, function (err, value) { resolve({err: err, value: value}); });
  });
}
function cmd(o) { return call('HostCommand', o); }
function ready() {
  return cmd({op: 'geometry'}).then(function (r) {
    if (!r.err) return;
    return new Promise(function (res) { setTimeout(res, 100); }).then(ready);
  });
}
var times = {bridge: [], echo: []}, blocks = {bridge: [], echo: []};
function timed(kind, name) {
  var t = performance.now();
  return call(name, 1).then(function () { times[kind].push(performance.now() - t); });
}
function block(i) {
  if (i === 2 * CALLS / BLOCK) return Promise.resolve();
  var kind = i % 2 ? 'echo' : 'bridge', name = i % 2 ? 'NoSuchFunction' : 'Echo', n = 0;
  var start = performance.now();
  function next() {
    if (n++ === BLOCK) {
      blocks[kind].push((performance.now() - start) / BLOCK);
      return block(i + 1);
    }
    return timed(kind, name).then(next);
  }
  return next();
}
ready().then(function () { return block(0); }).then(function () {
  return cmd({op: 'report', key: 'times', value: {calls: times, blocks: blocks}});
}).then(function () { return cmd({op: 'close'}); });
</script>"""


PAYLOAD_PAGE = r"""<script>
function call(name, arg) {
  return new Promise(function (resolve) {
    ClientWebInstance.call(name, arg, function (err, value) { resolve({err: err, value: value}); });
  });
}
function cmd(o) { return call('HostCommand', o); }
function ready() {
  return cmd({op: 'geometry'}).then(function (r) {
    if (!r.err) return;
    return new Promise(function (res) { setTimeout(res, 100); }).then(ready);
  });
}
var sizes = SIZES, out = {};
function run(k, kind) {
  if (k === sizes.length) return Promise.resolve();
  var size = sizes[k][0], calls = sizes[k][1], arg = new Array(size + 1).join('x');
  var name = kind === 'bridge' ? 'Echo' : 'NoSuchFunction', n = 0, start = performance.now();
  function next() {
    if (n++ === calls) {
      out[kind + ' ' + size] = (performance.now() - start) / calls;
      return run(k + 1, kind);
    }
    return call(name, arg).then(function (r) {
      if (kind === 'bridge' && (r.err || r.value.length < size)) throw new Error('lost ' + size);
      return next();
    });
  }
  return next();
}
ready().then(function () { return run(0, 'echo'); }).then(function () { return run(0, 'bridge'); })
  .then(function () { return run(0, 'echo'); }).then(function () { return run(0, 'bridge'); })
  .then(function () { return cmd({op: 'report', key: 'payloads', value: out}); },
        function (e) { return cmd({op: 'report', key: 'payloads', value: {error: String(e)}}); })
  .then(function () { return cmd({op: 'close'}); });
</script>"""
PAYLOADS = [(1_000, 200), (10_000, 100), (100_000, 50), (1_000_000, 10)]


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def run_host(exe, page):
    """Runs the control host on the page; returns its report records."""
    work = Path(tempfile.mkdtemp(prefix="bench-bridge-", dir=os.environ.get("ORVEL_SCRATCH")))
    shutil.copy(exe, work / exe.name)
    runtime = Path(os.environ.get("ORVEL_CACHE", Path.home() / ".cache/orvel")) / "cef-3.2454.1344"
    (work / "cef").symlink_to(runtime)
    report = work / "report.txt"
    prefix = winetest.Prefix.current()
    server = winetest.PageServer(page, "/bench.html")
    env = prefix.env(ORVEL_HOST_REPORT=prefix.winpath(report))
    subprocess.run(["wine", str(work / exe.name), f"--host-url={server.url}", "--disable-gpu"], env=env,
                   cwd=work, timeout=600, capture_output=True)
    server.close()
    records = {}
    for line in report.read_text(errors="replace").splitlines():
        event = line.partition(" ")[2]
        if event.startswith("page "):
            record = json.loads(event[5:])
            records[record.get("key")] = record.get("value")
    return records


def payloads(exe):
    sizes = json.dumps([list(p) for p in PAYLOADS])
    out = run_host(exe, PAYLOAD_PAGE.replace("SIZES", sizes).encode()).get("payloads") or {}
    if "error" in out or len(out) != 2 * len(PAYLOADS):
        print(f"error: the page did not report its times: {out}")
        return 2
    print(f"cores: {os.cpu_count()}; mean ms per call, second of two passes")
    print("| payload | calls | bridge round trip | per MB | engine-thread echo (one way) |")
    print("|---|---|---|---|---|")
    for size, calls in PAYLOADS:
        b, e = out[f"bridge {size}"], out[f"echo {size}"]
        print(f"| {size:,} B | {calls} | {b:.2f} ms | {b / (size / 1e6):.0f} ms | {e:.2f} ms |")
    return 0


def main():
    exe = Path(sys.argv[1])
    if "--payloads" in sys.argv[2:]:
        return payloads(exe)
    work = Path(tempfile.mkdtemp(prefix="bench-bridge-", dir=os.environ.get("ORVEL_SCRATCH")))
    shutil.copy(exe, work / exe.name)
    runtime = Path(os.environ.get("ORVEL_CACHE", Path.home() / ".cache/orvel")) / "cef-3.2454.1344"
    (work / "cef").symlink_to(runtime)
    report = work / "report.txt"
    prefix = winetest.Prefix.current()
    page = PAGE.replace("CALLS", str(CALLS)).replace("BLOCK", str(BLOCK)).encode()
    server = winetest.PageServer(page, "/bench.html")
    env = prefix.env(ORVEL_HOST_REPORT=prefix.winpath(report))
    subprocess.run(["wine", str(work / exe.name), f"--host-url={server.url}", "--disable-gpu"], env=env,
                   cwd=work, timeout=600, capture_output=True)
    server.close()
    times = None
    for line in report.read_text(errors="replace").splitlines():
        event = line.partition(" ")[2]
        if event.startswith("page "):
            record = json.loads(event[5:])
            if record.get("key") == "times":
                times = record["value"]
    if not times or any(len(times["calls"][k]) != CALLS for k in ("bridge", "echo")):
        print("error: the page did not report its times")
        return 2
    b, e = times["calls"]["bridge"], times["calls"]["echo"]
    bb, eb = times["blocks"]["bridge"], times["blocks"]["echo"]
    bm, em = statistics.median(bb), statistics.median(eb)
    b99, e99 = percentile(b, 99), percentile(e, 99)
    print(f"bridge round trip: median of block means {bm:.3f} ms, p99 {b99:.2f} ms ({CALLS} calls)")
    print(f"engine-thread echo: median of block means {em:.3f} ms, p99 {e99:.2f} ms ({CALLS} calls)")
    print(f"ratio {bm / em:.2f} (target <= {TARGET}), ratio p99 {b99 / e99:.2f}")
    return 0 if bm / em <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
