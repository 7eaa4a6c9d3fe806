#include "web/web_platform.h"

#include <emscripten.h>

namespace kal {

// The page's side of each call (page.js). Those that wait suspend the
// program and are named in the build's ASYNCIFY_IMPORTS.
EM_JS(void, js_show_row, (int row, const char* text), { kalPage["showRow"](row, UTF8ToString(text)); });
EM_JS(void, js_show_cursor, (int row, int column), { kalPage["showCursor"](row, column); });
EM_JS(void, js_bell, (), { kalPage["bell"](); });
EM_JS(void, js_wait_key, (), { return Asyncify.handleSleep(function(wakeUp) { kalPage["waitKey"](wakeUp); }); });
EM_JS(void, js_sleep, (double ms), { return Asyncify.handleSleep(function(wakeUp) { kalPage["sleep"](ms, wakeUp); }); });
EM_JS(void, js_wait_restart, (int status),
      { return Asyncify.handleSleep(function(wakeUp) { kalPage["ended"](status, wakeUp); }); });

void WebPlatform::Begin() {
  queue_.Clear();
  queue_.TakeOverflowBell();
  chain_.Break();
  break_ = false;
  shownScreen_ = nullptr;
  for (std::string& row : shownRows_) row.clear();
  shownCursorRow_ = shownCursorColumn_ = 0;
}

void WebPlatform::End(int status) { js_wait_restart(status); }

bool WebPlatform::Press(int code) {
  Key key = code >= kExtended ? ExtendedKey(code - kExtended) : Key(1, static_cast<char>(code));
  // Ctrl+C acts at once, even behind a paste: the keys typed before it are
  // dropped, as on the terminal, so the line editor's "*Break*" comes next.
  if (key.size() == 1 && key[0] == ctrl::kBreak) {
    break_ = true;
    queue_.Clear();
  }
  if (queue_.Push(std::move(key), emscripten_get_now())) return true;
  // No bell after a break, which emptied the queue on purpose.
  if (queue_.TakeOverflowBell() && !break_) js_bell();
  return false;
}

void WebPlatform::Show(const Screen& screen) {
  const bool same = &screen == shownScreen_;
  if (same && screen.Generation() == shownGeneration_) return;
  const std::uint64_t shown = shownGeneration_;
  shownScreen_ = &screen;
  shownGeneration_ = screen.Generation();
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Rows untouched since the last show are as the page has them.
    if (same && !screen.RowChangedSince(r, shown)) continue;
    std::string row = screen.Row(r);
    // A row written again with the text it had is shown again all the
    // same: the screen reader says an answer each time it is given.
    if (!same && row == shownRows_[r - 1]) continue;
    js_show_row(r, row.c_str());
    shownRows_[r - 1] = std::move(row);
  }
  const int cursorRow = screen.CursorRow();
  const int cursorColumn = screen.VisibleCursorColumn();
  if (cursorRow != shownCursorRow_ || cursorColumn != shownCursorColumn_) {
    js_show_cursor(cursorRow, cursorColumn);
    shownCursorRow_ = cursorRow;
    shownCursorColumn_ = cursorColumn;
  }
}

Key WebPlatform::TakeKey() { return queue_.Pop(); }

Key WebPlatform::WaitKey() {
  while (queue_.Empty()) js_wait_key();
  // A pause after a key wait starts from the moment the key came.
  chain_.Break();
  return queue_.Pop();
}

void WebPlatform::Sleep(double units) {
  const double deadline = chain_.Begin(emscripten_get_now(), units * kPauseUnitMs);
  // The page wakes a sleep early only for Ctrl+C; keys typed meanwhile wait
  // in the queue, in order, for the program's next poll.
  for (;;) {
    const double left = deadline - emscripten_get_now();
    if (left <= 0 || break_) return;
    js_sleep(left);
  }
}

void WebPlatform::Bell() { js_bell(); }

WebPlatform& ThePage() {
  static WebPlatform page;
  return page;
}

}  // namespace kal

// Called by the page's key handler; 1 when the key was kept.
extern "C" EMSCRIPTEN_KEEPALIVE int kal_web_key(int code) { return kal::ThePage().Press(code) ? 1 : 0; }
