// Keys in the form the games expect: an ordinary key is its one character,
// an extended key is the character with code 0 followed by the PC keyboard's
// scan code.
#pragma once

#include <string>

namespace kal {

using Key = std::string;

// PC scan codes of the extended keys the program knows.
namespace scan {
inline constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr int kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
inline constexpr int kInsert = 82, kDelete = 83;
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
inline constexpr int kCtrlHome = 119, kCtrlPageUp = 132, kCtrlPageDown = 118;
inline constexpr int kCtrlUp = 141, kCtrlDown = 145;
// A sequence the decoder could not make sense of: an extended key that no
// prompt gives a function.
inline constexpr int kUnknown = 0;
}  // namespace scan

// Ordinary control keys as they reach the program.
namespace ctrl {
inline constexpr char kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27;
inline constexpr char kBreak = 3;     // Ctrl+C
inline constexpr char kSuspend = 26;  // Ctrl+Z, handled by the terminal layer
}  // namespace ctrl

inline Key ExtendedKey(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }
inline bool IsExtended(const Key& key) { return key.size() == 2 && key[0] == '\0'; }
inline int ScanCode(const Key& key) { return IsExtended(key) ? static_cast<unsigned char>(key[1]) : -1; }

// The PC code of Alt with a letter ('A'..'Z'), or -1.
int AltLetterScanCode(char letter);

}  // namespace kal
