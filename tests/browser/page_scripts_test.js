// The page scripts run against small stand-ins of the page objects they use.
// Usage: node page_scripts_test.js <print_page_script program>
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const vm = require('vm');

const printer = process.argv[2];
const script = (...args) => execFileSync(printer, args, { encoding: 'utf8' });
let passed = 0, failed = 0;
function test(name, fn) {
  try { fn(); passed++; } catch (e) { failed++; console.log(`FAIL ${name}\n${e.stack}`); }
}

// --- A page with media elements and audio contexts -----------------------
function makePage() {
  class EventTarget {
    constructor() { this.listeners = {}; }
    addEventListener(t, f) { (this.listeners[t] = this.listeners[t] || []).push(f); }
    dispatch(t, target) { (this.listeners[t] || []).forEach((f) => f({ type: t, target })); }
  }
  const document = new EventTarget();
  document.elements = [];
  document.querySelectorAll = () => document.elements;
  class HTMLMediaElement extends EventTarget {
    constructor(inDocument) {
      super(); this.muted = false; this.paused = true;
      if (inDocument) document.elements.push(this);
    }
    play() { this.paused = false; document.dispatch('play', this); return Promise.resolve(); }
    pause() { this.paused = true; this.dispatch('pause', this); }
    setMuted(m) { this.muted = m; document.dispatch('volumechange', this); }
  }
  class AudioContext extends EventTarget {
    constructor() { super(); this.state = 'running'; }
    setState(s) { this.state = s; this.dispatch('statechange', this); }
    suspend() { this.setState('suspended'); return Promise.resolve(); }
    resume() { this.setState('running'); return Promise.resolve(); }
  }
  const window = { document, HTMLMediaElement, AudioContext, Set, Promise, Array, Object,
                   Function };
  window.window = window;
  const context = vm.createContext(window);
  const run = (muted) => vm.runInContext(script('mute', muted ? '1' : '0'), context);
  // What the page sees as "making sound".
  const audible = (x) => (x instanceof AudioContext ? x.state === 'running'
                                                     : !x.paused && !x.muted);
  return { window, run, audible, Media: HTMLMediaElement };
}

test('mute silences sources started before, unmute brings them back', () => {
  const p = makePage();
  p.run(false);  // installed when the page's context is created
  const el = new p.Media(true); el.play();
  const detached = new p.Media(false); detached.play();  // new Audio() never added
  const ctx = new p.window.AudioContext();
  assert.ok([el, detached, ctx].every(p.audible));
  p.run(true);
  assert.ok(![el, detached, ctx].some(p.audible));
  p.run(false);
  assert.ok([el, detached, ctx].every(p.audible));
});

test('sources created while muted stay silent until unmute', () => {
  const p = makePage();
  p.run(false);
  p.run(true);
  const el = new p.Media(true); el.play();
  const ctx = new p.window.AudioContext();
  ctx.resume();  // the page asks for sound while muted
  assert.ok(!p.audible(el) && !p.audible(ctx));
  p.run(false);
  assert.ok(p.audible(el) && p.audible(ctx));
});

test('a page that unmutes an element itself while muted stays silent', () => {
  const p = makePage();
  p.run(false);
  const el = new p.Media(true); el.play();
  p.run(true);
  el.setMuted(false);
  assert.ok(!p.audible(el));
});

test('unmute restores only what the mute changed', () => {
  const p = makePage();
  p.run(false);
  const ownMuted = new p.Media(true); ownMuted.muted = true; ownMuted.play();
  const ctx = new p.window.AudioContext(); ctx.suspend();  // the page's own pause
  p.run(true);
  p.run(false);
  assert.strictEqual(ownMuted.muted, true);
  assert.strictEqual(ctx.state, 'suspended');
});

test('repeated states and installing while muted', () => {
  const p = makePage();
  const el = new p.Media(true); el.play();  // played before the script ran
  p.run(true);
  p.run(true);
  assert.ok(!p.audible(el));
  p.run(false);
  p.run(false);
  assert.ok(p.audible(el));
});

// --- The bridge's page object --------------------------------------------
test('ClientWebInstance passes JSON text or only the callback', () => {
  const calls = [];
  const natives = {
    call: (...a) => { calls.push(['call', ...a]); return undefined; },
    register: (...a) => { calls.push(['register', ...a]); return undefined; },
  };
  // The engine provides `native function` declarations; stand-ins here.
  const code = script('bridge').replace(/native function (\w+)\(\);/g,
                                        'function $1(...a) { return natives.$1(...a); }');
  const context = vm.createContext({ natives, JSON });
  vm.runInContext(code, context);
  const cwi = vm.runInContext('ClientWebInstance', context);
  const cb = () => {};
  cwi.call('ShowMessageBox', 'hello', cb);
  cwi.call('Ping', cb);
  cwi.call('Obj', { a: [1, 2] }, cb);
  cwi.register('f', cb);
  assert.deepStrictEqual(calls, [
    ['call', 'ShowMessageBox', '"hello"', cb],
    ['call', 'Ping', cb],
    ['call', 'Obj', '{"a":[1,2]}', cb],
    ['register', 'f', cb],
  ]);
});

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
