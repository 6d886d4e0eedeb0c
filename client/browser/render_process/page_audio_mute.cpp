/*
 * Mutes page sound from within by running a script in the page's own contexts. A mute message
 * stores the wanted state per browser and runs the script in the frames that exist; a context
 * created later gets the stored state from OnContextCreated. The script keeps its own record on
 * the window, so repeated runs only switch the state. Both entry points run on the render main
 * thread, so muted_browsers_ needs no lock.
 */
#include "client/browser/render_process/page_audio_mute.h"

#include <cstdint>
#include <vector>

#include "client/browser/cef/exports.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "client/browser/cef/thread.h"
#include "client/browser/render_process/process_messages.h"

namespace comp {
namespace {

// Runs `code` in `context`; its result and any exception are dropped.
void Evaluate(cef_v8context_t* context, const cef::String& code) {
  cef_v8value_t* result = nullptr;
  cef_v8exception_t* exception = nullptr;
  context->eval(context, code.get(), &result, &exception);
  // eval hands back a reference in each out value; adopting them into temporaries releases them at
  // once.
  cef::Ref<cef_v8value_t>::Adopt(result);
  cef::Ref<cef_v8exception_t>::Adopt(exception);
}

}  // namespace

void PageAudioMute::OnContextCreated(cef_browser_t* browser, cef_v8context_t* context) {
  CEF_CHECK_ON(TID_RENDERER);
  if (!browser || !context) return;
  // find, unlike operator[], adds no entry; a browser that has had no message yet counts as
  // unmuted.
  auto it = muted_browsers_.find(browser->get_identifier(browser));
  const bool muted = it != muted_browsers_.end() && it->second;
  Evaluate(context, cef::String::FromUtf8(PageAudioMuteScript(muted)));
}

void PageAudioMute::OnSetAudioMuted(cef_browser_t* browser, cef_list_value_t* args) {
  CEF_CHECK_ON(TID_RENDERER);
  const auto [muted] = RenderProcessEnd::Read<bridge::SetAudioMuted>(args);
  // Stored before the early return and the frame loop, so contexts created afterwards start in the
  // new state.
  muted_browsers_[browser->get_identifier(browser)] = muted;
  size_t count = browser->get_frame_count(browser);
  if (count == 0) return;
  std::vector<int64_t> ids(count);
  browser->get_frame_identifiers(browser, &count, ids.data());
  // count goes in as the capacity and comes out as the number written: with room for 3 and 2
  // filled, the unused third id is dropped.
  ids.resize(count);
  const cef::String code = cef::String::FromUtf8(PageAudioMuteScript(muted));
  for (int64_t id : ids) {
    auto frame = cef::Ref<cef_frame_t>::Adopt(browser->get_frame_byident(browser, id));
    // A frame can be gone by now or have no usable context; a context it gets later is handled by
    // OnContextCreated.
    if (!frame) continue;
    auto context = cef::Ref<cef_v8context_t>::Adopt(frame->get_v8context(frame.get()));
    if (context && context->is_valid(context.get())) Evaluate(context.get(), code);
  }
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

std::string PageAudioMuteScript(bool muted) {
  return std::string(kMuteScript) + (muted ? "(true);" : "(false);");
}

}  // namespace comp
