#include "console/line_editor.h"

namespace kal {

namespace {

bool IsWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsFunctionKey(int scanCode) {
  return (scanCode >= scan::kF1 && scanCode <= scan::kF10) || scanCode == scan::kF11 ||
         scanCode == scan::kF12;
}

}  // namespace

LineEditor::Outcome LineEditor::Apply(const Key& key) {
  if (IsExtended(key)) return ApplyExtended(ScanCode(key));
  if (key.size() != 1) return Outcome::Ignored;

  const char c = key[0];
  switch (c) {
    case ctrl::kEnter: insert_ = false; return Outcome::Enter;
    case ctrl::kBreak: return Outcome::Break;
    case ctrl::kBackspace:
      if (position_ > 0) {
        entry_.erase(--position_, 1);
      } else if (!entry_.empty()) {
        // At the start there is nothing before the position: the key
        // takes the character at it instead.
        entry_.erase(0, 1);
      }
      return Outcome::Edited;
    case ctrl::kEscape:
      entry_.clear();
      position_ = 0;
      insert_ = false;
      return Outcome::Edited;
    case ctrl::kTab: {
      // Spaces up to the next tab stop, eight when already on one; an
      // entry that fills up on the way keeps what it took and rings.
      const std::size_t stop = (position_ / 8 + 1) * 8;
      while (position_ < stop) {
        if (Type(' ') == Outcome::Bell) return Outcome::Bell;
      }
      return Outcome::Edited;
    }
    default: break;
  }
  if (c >= 32 && c <= 126) return Type(c);
  // The other Ctrl combinations and the codes above 126 have no function
  // in a number's line: the program only ever shows printable ASCII, so
  // they are dropped without a bell.
  return Outcome::Ignored;
}

LineEditor::Outcome LineEditor::ApplyExtended(int scanCode) {
  if (IsFunctionKey(scanCode)) return Outcome::Ignored;
  switch (scanCode) {
    case scan::kInsert: insert_ = !insert_; return Outcome::Edited;
    case scan::kDelete:
      if (position_ < entry_.size()) entry_.erase(position_, 1);
      return Outcome::Edited;
    case scan::kCtrlEnd:
      entry_.erase(position_);
      insert_ = false;
      return Outcome::Edited;
    default: break;
  }

  // The movement keys leave insert mode; so do the two arrows that have no
  // function in one line and only ring.
  switch (scanCode) {
    case scan::kLeft:
      insert_ = false;
      if (position_ > 0) --position_;
      return Outcome::Edited;
    case scan::kRight:
      insert_ = false;
      // Past the end the arrow lengthens the entry as the space bar would.
      if (position_ == entry_.size()) return Type(' ');
      ++position_;
      return Outcome::Edited;
    case scan::kHome:
      insert_ = false;
      position_ = 0;
      return Outcome::Edited;
    case scan::kEnd:
      insert_ = false;
      position_ = entry_.size();
      return Outcome::Edited;
    case scan::kCtrlLeft:
      insert_ = false;
      position_ = PreviousWordStart();
      return Outcome::Edited;
    case scan::kCtrlRight:
      insert_ = false;
      position_ = NextWordStart();
      return Outcome::Edited;
    case scan::kUp:
    case scan::kDown: insert_ = false; return Outcome::Bell;
    default:
      // Page Up, Page Down, the Alt combinations, Ctrl+Home and any key the
      // decoder could not name.
      return Outcome::Bell;
  }
}

LineEditor::Outcome LineEditor::Type(char c) {
  if (position_ < entry_.size() && !insert_) {
    entry_[position_++] = c;
    return Outcome::Edited;
  }
  if (entry_.size() >= kMaxLength) return Outcome::Bell;
  entry_.insert(position_++, 1, c);
  return Outcome::Edited;
}

std::size_t LineEditor::PreviousWordStart() const {
  std::size_t p = position_;
  while (p > 0 && !IsWordChar(entry_[p - 1])) --p;
  while (p > 0 && IsWordChar(entry_[p - 1])) --p;
  return p;
}

std::size_t LineEditor::NextWordStart() const {
  std::size_t p = position_;
  while (p < entry_.size() && IsWordChar(entry_[p])) ++p;
  while (p < entry_.size() && !IsWordChar(entry_[p])) ++p;
  return p;
}

}  // namespace kal
