/*
 * Show picks rows using the screen and generation remembered from the last call, while Repaint
 * feeds the painter its own last rows and needs no screen model.
 */
#include "terminal/display.h"

#include "console/hot.h"

namespace kal::terminal {

KAL_HOT std::string_view Display::Show(const Screen& screen) {
  const Painter::Rows rows = RowsToShow(screen, &screen != shownFrom_, shownGeneration_);
  shownFrom_ = &screen;
  shownGeneration_ = screen.Generation();
  return painter_.Paint(rows, screen.CursorRow(), screen.VisibleCursorColumn());
}

std::string_view Display::Repaint() {
  // Copied before Cleared(), since Shown() refers to the painter's own record and the old rows are
  // still needed afterwards.
  const std::array<std::string, Screen::kRows> seen = painter_.Shown();
  painter_.Cleared();
  Painter::Rows rows;
  for (int r = 1; r <= Screen::kRows; ++r) rows[r - 1] = seen[r - 1];
  return painter_.Paint(rows, painter_.ShownCursorRow(), painter_.ShownCursorColumn());
}

}  // namespace kal::terminal
