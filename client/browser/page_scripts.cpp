/*
 * Supplies JavaScript source as text: a fixed bridge between pages and native functions, and a
 * call that mutes or unmutes a page. Nothing is run here. The mute script keeps its state in the
 * page's own window, so the C++ side remembers nothing between calls.
 */
#include "client/browser/page_scripts.h"

namespace comp {

// Built on the first call and kept, so the reference stays valid. In the script, a function as
// second argument is passed on as the callback; anything else becomes JSON first, so call('f', {a:
// 1}, cb) reaches the native side as 'f', '{"a":1}', cb.
const std::string& BridgeExtensionScript() {
  static const std::string script = R"JS(var ClientWebInstance;
(() => {
  native function call();
  native function register();
  ClientWebInstance = {
    call: (name, arg1, arg2) => {
      if (typeof arg1 === 'function') {
        return call(name, arg1);
      }
      var jsonString = JSON.stringify(arg1);
      return call(name, jsonString, arg2);
    },
    register: (name, callback) => register(name, callback)
  };
})();
)JS";
  return script;
}

namespace {

// Installed once per window; keeps what it muted so unmute restores only
// that, and wraps the ways a page starts sound so later ones obey the state.
constexpr char kMuteScript[] = R"JS((function (muted) {
  var w = window, key = '__orvelAudioMute', s = w[key];
  if (!s) {
    // Sources of sound now playing or able to play, and those muted here.
    s = { muted: false, media: new Set(), ownMedia: new Set(), contexts: new Set(),
          ownContexts: new Set() };
    Object.defineProperty(w, key, { value: s });
    s.muteMedia = function (el) {
      if (!s.media.has(el)) {
        s.media.add(el);
        el.addEventListener('pause', function () { s.media.delete(el); });
      }
      if (s.muted && !el.muted) { el.muted = true; s.ownMedia.add(el); }
    };
    var M = w.HTMLMediaElement && w.HTMLMediaElement.prototype;
    if (M) {
      var play = M.play;
      M.play = function () { s.muteMedia(this); return play.apply(this, arguments); };
      // Autoplay and a page that unmutes an element itself.
      ['play', 'volumechange'].forEach(function (type) {
        w.document.addEventListener(type, function (e) {
          if (e.target instanceof w.HTMLMediaElement && !e.target.paused) s.muteMedia(e.target);
        }, true);
      });
    }
    var AC = w.AudioContext || w.webkitAudioContext;
    if (AC) {
      var P = AC.prototype, suspend = P.suspend, resume = P.resume;
      s.muteContext = function (c) {
        if (c.state === 'closed') { s.contexts.delete(c); return; }
        s.contexts.add(c);
        if (s.muted && c.state === 'running') { suspend.call(c); s.ownContexts.add(c); }
      };
      s.unmuteContext = function (c) { if (c.state !== 'closed') resume.call(c); };
      P.resume = function () {
        if (s.muted) { s.ownContexts.add(this); return Promise.resolve(); }
        return resume.apply(this, arguments);
      };
      var Wrapped = function () {
        var args = [null].concat(Array.prototype.slice.call(arguments));
        var c = new (Function.prototype.bind.apply(AC, args))();
        s.muteContext(c);
        c.addEventListener('statechange', function () { s.muteContext(c); });
        return c;
      };
      Wrapped.prototype = P;
      if (w.AudioContext) w.AudioContext = Wrapped;
      if (w.webkitAudioContext) w.webkitAudioContext = Wrapped;
    }
  }
  if (s.muted === muted) return;
  s.muted = muted;
  if (muted) {
    Array.prototype.forEach.call(w.document.querySelectorAll('audio,video'), function (el) {
      if (!el.paused) s.muteMedia(el);
    });
    s.media.forEach(s.muteMedia);
    if (s.muteContext) s.contexts.forEach(s.muteContext);
  } else {
    s.ownMedia.forEach(function (el) { el.muted = false; });
    s.ownMedia.clear();
    if (s.unmuteContext) s.ownContexts.forEach(s.unmuteContext);
    s.ownContexts.clear();
  }
}))JS";

}  // namespace

// The first run in a window wraps play, resume and the AudioContext constructor, and later runs
// find the stored state and do not wrap again. Asking for the state already in force changes
// nothing. While muted, a page's own resume is only noted in ownContexts, so that context starts
// on unmute. An element the page had muted itself never enters ownMedia and therefore stays muted.
std::string PageAudioMuteScript(bool muted) {
  // The literal is a function expression in parentheses, so the appended text calls it.
  return std::string(kMuteScript) + (muted ? "(true);" : "(false);");
}

}  // namespace comp
