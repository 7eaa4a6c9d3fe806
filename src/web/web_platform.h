// The platform in a web page: the only C++ that knows the browser, as
// src/terminal/ is the only code that knows the terminal. The page's
// script (page.js) draws the rows it is handed, feeds keys in through
// kal_web_key and wakes the program's waits; a wait suspends the program
// (Asyncify), so the page uses no processor while a game waits for a key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/key_queue.h"
#include "console/pause_chain.h"
#include "console/platform.h"

namespace kal {

class WebPlatform final : public Platform {
 public:
  // How the page hands a key over: an ordinary key is its character code
  // (0 to 255), an extended key kExtended plus its scan code.
  static constexpr int kExtended = 256;

  // A fresh start: no keys waiting, no break, no pause chained, and the
  // whole screen drawn again at the next Show.
  void Begin();
  // Tells the page that the program has ended with `status`, then waits
  // until the player asks for a new start.
  void End(int status);
  // A key from the page, in the form above. False when the queue was full
  // and the key dropped, ringing the bell as the queue says.
  bool Press(int code);

  void Show(const Screen& screen) override;
  Key TakeKey() override;
  Key WaitKey() override;
  void Sleep(double units) override;
  void Bell() override;
  bool BreakRequested() const override { return break_; }

 private:
  KeyQueue queue_;
  PauseChain chain_;
  bool break_ = false;
  // What the page shows now, so that only changed rows travel to it.
  std::array<std::string, Screen::kRows> shownRows_;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  const Screen* shownScreen_ = nullptr;
  std::uint64_t shownGeneration_ = 0;
};

// The one platform of the page; the page's key handler reaches it.
WebPlatform& ThePage();

}  // namespace kal
