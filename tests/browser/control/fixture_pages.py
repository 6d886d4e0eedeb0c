"""Fixture pages of the browser-control test, served from 127.0.0.1.

The pages drive the test host through the bridge ("HostCommand") and report
what they saw with {"op": "report", "key": ..., "value": ...}. The engine is
Chromium 45: no async functions, so the steps are promise chains.
"""
from orvel.audio import tone_wav

COMMON = r"""
<script>
function call(name, arg) {
  return new Promise(function (resolve) {
    ClientWebInstance.call(name, arg, function (err, value) { resolve({err: err, value: value}); });
  });
}
function cmd(o) { return call('HostCommand', o).then(function (r) { return r.value; }); }
function report(key, value) { return cmd({op: 'report', key: key, value: value}); }
function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
// Native functions are registered at the first load end; until then a call
// answers "Function does not exist.".
function ready(tries) {
  return call('HostCommand', {op: 'geometry'}).then(function (r) {
    if (!r.err) return r;
    window.firstMissing = window.firstMissing || (r.value && r.value.message);
    if (tries <= 0) throw new Error('no HostCommand');
    return sleep(100).then(function () { return ready(tries - 1); });
  });
}
function waitFor(get, tries) {
  var v = get();
  if (v || tries <= 0) return Promise.resolve(v);
  return sleep(100).then(function () { return waitFor(get, tries - 1); });
}
function throws(fn) { try { fn(); return null; } catch (e) { return String(e.message); } }
</script>
"""

MAIN = COMMON + r"""
<body style="margin:0;height:100%">
<a id="inplace" href="/pending.html?inplace=1&stage=1" target="_blank">in place</a>
<iframe id="sub" src="/frame.html" style="width:200px;height:60px"></iframe>
<input id="field" type="text">
<script>
var seenMenu = 0;
document.addEventListener('contextmenu', function () { seenMenu++; });
function quota(bytes) {
  return new Promise(function (resolve) {
    navigator.webkitPersistentStorage.requestQuota(bytes, function (granted) {
      resolve(granted);
    }, function (e) { resolve('error ' + e.name); });
  });
}
var t0 = Date.now();
ready(100).then(function () {
  return report('missing_first', window.firstMissing || null);
}).then(function () {
  return call('Echo', 'hello');
}).then(function (r) {
  return report('echo', r);
}).then(function () {
  return call('NoSuchFunction', {x: 1});
}).then(function (r) {
  return report('missing', r);
}).then(function () {
  return report('invalid', [
    throws(function () { ClientWebInstance.call('Echo', {a: 1}); }),
    throws(function () { ClientWebInstance.call('Echo'); }),
    throws(function () { ClientWebInstance.register('pageAdd'); })]);
}).then(function () {
  var first = throws(function () {
    ClientWebInstance.register('pageAdd', function (p) { return {sum: p.a + p.b}; });
  });
  var second = throws(function () {
    ClientWebInstance.register('pageAdd', function () { return {sum: -1}; });
  });
  return report('register', [first, second]);
}).then(function () {
  return cmd({op: 'call_page'});
}).then(function (v) {
  return report('call_page', v);
}).then(function () {
  var before = Date.now();
  alert('an alert');
  var c = confirm('a confirm');
  var p = prompt('a prompt', 'x');
  return report('dialogs', {confirm: c, prompt: p, ms: Date.now() - before});
}).then(function () {
  return Promise.all([quota(20971520), quota(20971521)]);
}).then(function (q) {
  return report('quota', q);
}).then(function () {
  return cmd({op: 'geometry'}).then(function (g0) {
    return cmd({op: 'resize', w: 900, h: 700}).then(function (g1) {
      return cmd({op: 'hide'}).then(function (g2) {
        return cmd({op: 'show'}).then(function (g3) {
          return report('geometry', [g0, g1, g2, g3]);
        });
      });
    });
  });
}).then(function () {
  return cmd({op: 'focus_control'}).then(function (a) {
    return cmd({op: 'focus_other'}).then(function (b) {
      return cmd({op: 'focus_control'}).then(function (c) {
        return report('focus', [a.engine_focused, b.engine_focused, c.engine_focused]);
      });
    });
  });
}).then(function () {
  // The render process reports the focused node's editability.
  document.getElementById('field').focus();
  return sleep(300).then(function () { return cmd({op: 'focused_editable'}); });
}).then(function (a) {
  document.getElementById('field').blur();
  return sleep(300).then(function () { return cmd({op: 'focused_editable'}); }).then(function (b) {
    return report('focused_editable', [a.editable, b.editable]);
  });
}).then(function () {
  return waitFor(function () { return window.frameResult; }, 100);
}).then(function (f) {
  return report('subframe', f);
}).then(function () {
  return cmd({op: 'devtools_open'});
}).then(function (open) {
  return cmd({op: 'devtools_close'}).then(function (closed) {
    return report('devtools', [open, closed]);
  });
}).then(function () {
  return cmd({op: 'plain_open', url: location.origin + '/plain.html'});
}).then(function () {
  return cmd({op: 'wait_flag', name: 'plain_clicked'});
}).then(function () {
  return cmd({op: 'plain_close'});
}).then(function () {
  // The render side keeps each call's callback until its answer: a table
  // that kept answered ones would hold their functions, and the page's heap
  // would grow with the calls (gc and precise sizes come from the switches).
  function heap() {
    if (typeof gc !== 'function' || !performance.memory) return NaN;
    gc();
    gc();
    return performance.memory.usedJSHeapSize;
  }
  var n = 0, start = Date.now(), before = heap();
  function loop() {
    if (n === 10000) return Promise.resolve();
    return call('Echo', n).then(function (r) {
      if (r.err || r.value.echo !== n) throw new Error('bad echo at ' + n);
      n++;
      return loop();
    });
  }
  return loop().then(function () {
    return cmd({op: 'pending_native'});
  }).then(function (v) {
    return report('many_calls', {calls: n, ms: Date.now() - start, pending_native: v.pending,
                                 heap_growth: heap() - before});
  });
}).then(function () {
  var w = window.open('/popup-drop.html');
  return sleep(500).then(function () { return report('window_open', w === null); });
}).then(function () {
  return report('ready_for_right_click', true);
}).then(function () {
  return cmd({op: 'wait_flag', name: 'right_clicked'});
}).then(function () {
  return report('contextmenu_events', seenMenu);
}).then(function () {
  document.getElementById('inplace').click();
}).catch(function (e) { report('main_error', String(e)); });
</script>
</body>
"""

PENDING = COMMON + r"""
<script>
var stage = location.search.indexOf('stage=1') >= 0 ? 1 : 2;
ready(100).then(function () {
  if (stage === 1) {
    // Three calls left waiting; the page goes away before their results.
    for (var i = 0; i < 3; i++) {
      ClientWebInstance.call('HostCommand', {op: 'hold'}, function () { report('stale', true); });
    }
    return sleep(300).then(function () { location.replace('/pending.html?stage=2'); });
  }
  return cmd({op: 'release_held'}).then(function (v) {
    return sleep(300).then(function () { return call('Echo', 'after'); }).then(function (r) {
      return report('after_reload', {released: v.released, echo: r.value.echo});
    });
  }).then(function () { location.href = '/audio.html'; });
}).catch(function (e) { report('pending_error', String(e)); });
</script>
"""

AUDIO = COMMON + r"""
<audio id="before" src="/tone.wav" loop></audio>
<script>
var sources = [];
function startAudio(el) { el.play(); sources.push(el); }
function startContext() {
  var ctx = new AudioContext();
  var osc = ctx.createOscillator();
  osc.connect(ctx.destination);
  osc.start();
  sources.push(ctx);
}
// What each source does over 400 ms: a media element plays when it is
// neither paused nor muted and its time moves; a context when its time moves.
function state() {
  var t = sources.map(function (s) { return s.currentTime; });
  return sleep(400).then(function () {
    return sources.map(function (s, i) {
      var moved = s.currentTime > t[i];
      if (s instanceof HTMLMediaElement) {
        return {kind: 'media', muted: s.muted, paused: s.paused, moved: moved,
                audible: moved && !s.muted && !s.paused};
      }
      return {kind: 'context', state: s.state, moved: moved, audible: moved && s.state === 'running'};
    });
  });
}
ready(100).then(function () {
  startAudio(document.getElementById('before'));
  startContext();
  return sleep(500).then(state);
}).then(function (s) {
  return report('audio_before_mute', s);
}).then(function () {
  return cmd({op: 'mute'});
}).then(function () {
  return sleep(300);
}).then(function () {
  var late = document.createElement('audio');
  late.src = '/tone.wav'; late.loop = true;
  document.body.appendChild(late);
  startAudio(late);
  var detached = new Audio('/tone.wav'); detached.loop = true;
  startAudio(detached);
  startContext();
  return sleep(500).then(state);
}).then(function (s) {
  return report('audio_muted', s);
}).then(function () {
  return cmd({op: 'unmute'});
}).then(function () {
  return sleep(500).then(state);
}).then(function (s) {
  return report('audio_unmuted', s);
}).then(function () {
  return cmd({op: 'kill_renderer', then: location.origin + '/after_kill.html'});
}).catch(function (e) { report('audio_error', String(e)); });
</script>
"""

# Opened by a host muted before its browser existed: the first page is
# silent from its start.
MUTED_FIRST = COMMON + r"""
<audio id="first" src="/tone.wav" loop autoplay></audio>
<script>
ready(100).then(function () {
  var el = document.getElementById('first');
  var ctx = new AudioContext();
  var osc = ctx.createOscillator();
  osc.connect(ctx.destination);
  osc.start();
  var t = [el.currentTime, ctx.currentTime];
  return sleep(800).then(function () {
    return {media_muted: el.muted || el.paused, context_moved: ctx.currentTime > t[1],
            context_state: ctx.state};
  });
}).then(function (s) {
  return report('muted_first', s);
}).then(function () {
  return cmd({op: 'close'});
}).catch(function (e) { report('muted_first_error', String(e)); });
</script>
"""

AFTER_KILL = COMMON + r"""
<script>
ready(100).then(function () { return report('alive_after_kill', true); })
  .then(function () { return cmd({op: 'close'}); });
</script>
"""

# A sub-frame: its calls travel through the browser like the main frame's,
# and its registrations are its own.
FRAME = COMMON + r"""
<script>
ready(100).then(function () {
  var own = throws(function () {
    ClientWebInstance.register('pageAdd', function (p) { return {sum: 0}; });
  });
  return call('Echo', 'from frame').then(function (r) {
    parent.frameResult = {echo: r.value && r.value.echo, register: own};
  });
});
</script>
"""

# Shown by a browser without delegate: its popup loads into itself.
PLAIN = """<body style="margin:0;height:100%;background:#eee">plain page
<script>setTimeout(function () { window.open('/plain2.html'); }, 200);</script></body>"""
PLAIN2 = """<body style="margin:0;height:100%;background:#ddd">popup loaded in place</body>"""

POPUP_DROP = "<p>must never load</p>"


PAGES = {
    "/main.html": ("text/html", MAIN.encode()),
    "/pending.html": ("text/html", PENDING.encode()),
    "/audio.html": ("text/html", AUDIO.encode()),
    "/muted_first.html": ("text/html", MUTED_FIRST.encode()),
    "/after_kill.html": ("text/html", AFTER_KILL.encode()),
    "/popup-drop.html": ("text/html", POPUP_DROP.encode()),
    "/frame.html": ("text/html", FRAME.encode()),
    "/plain.html": ("text/html", PLAIN.encode()),
    "/plain2.html": ("text/html", PLAIN2.encode()),
    "/tone.wav": ("audio/wav", tone_wav(seconds=2.0, rate=22050, amplitude=8000)),
}
