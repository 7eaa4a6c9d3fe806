// The editing of one typed line: the entry, its edit position and the
// overwrite or insert mode, changed one key at a time. It knows no screen;
// the line input shows what it holds.
#pragma once

#include <cstddef>
#include <string>

#include "console/keys.h"

namespace kal {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  // Edited: the key had its effect (the entry, position or mode may have
  // changed). Bell: the key was refused and the entry is unchanged, or, for
  // a run of spaces, only partly taken. Ignored: the key has no effect and
  // no bell. Enter and Break end the entry.
  enum class Outcome { Edited, Bell, Ignored, Enter, Break };

  // Applies one key in the PC form (keys.h) to the entry.
  Outcome Apply(const Key& key);

  // The line as typed so far.
  const std::string& Entry() const { return entry_; }
  // The edit position, 0..Entry().size().
  std::size_t Position() const { return position_; }
  // True in insert mode, false in overwrite mode.
  bool InsertMode() const { return insert_; }

 private:
  Outcome ApplyExtended(int scanCode);
  // Writes one character at the edit position by the current mode.
  Outcome Type(char c);
  std::size_t PreviousWordStart() const;
  std::size_t NextWordStart() const;

  std::string entry_;
  std::size_t position_ = 0;
  bool insert_ = false;  // every entry starts in overwrite mode
};

}  // namespace kal
