// How the fuzz targets read their input as keys: one byte is one key, so a
// mutated input stays a stream a player could have typed, and a seed can be
// written down as text.
#pragma once

#include <cstddef>

#include "console/keys.h"

namespace kal::fuzz {

// The extended keys a byte from 128 up stands for: every one the program
// gives a function, some that only ring, and codes no key of ours sends.
inline constexpr int kScanCodes[] = {
    scan::kUp,       scan::kDown,       scan::kLeft,          scan::kRight,
    scan::kHome,     scan::kEnd,        scan::kPageUp,        scan::kPageDown,
    scan::kInsert,   scan::kDelete,     scan::kF1,            scan::kF1 + 4,
    scan::kF10,      scan::kF11,        scan::kF12,           scan::kCtrlLeft,
    scan::kCtrlRight, scan::kCtrlEnd,   scan::kCtrlHome,      scan::kCtrlPageUp,
    scan::kCtrlPageDown, scan::kCtrlUp, scan::kCtrlDown,      scan::kUnknown,
    16 /* Alt+Q */,  30 /* Alt+A */,    50 /* Alt+M */,       255,
};
inline constexpr std::size_t kScanCodeCount = sizeof kScanCodes / sizeof kScanCodes[0];

// The key a byte stands for: bytes below 128 are that character (Enter,
// Backspace, Tab, Escape and Ctrl+C among them), the others extended keys.
inline Key KeyFromByte(unsigned char byte) {
  if (byte < 128) return Key(1, static_cast<char>(byte));
  return ExtendedKey(kScanCodes[(byte - 128) % kScanCodeCount]);
}

}  // namespace kal::fuzz
