// Writes all the bytes of a show, in order, however few the terminal takes
// at a time. A full terminal answers with EAGAIN: that is waited out,
// never taken for a hang-up and never spun on. A write that takes nothing
// and reports no error is tried again, at once and then after rests that
// grow to kLongestRestMs, never taken for a hang-up either (a hang-up
// shows as an error, or as the keyboard's end). A signal or a key asking
// the program to end cuts the writing short, so a slow or stopped
// terminal cannot hold the end. Pure: the terminal is reached through the
// four calls of WriteIo.
#pragma once

#include <cstddef>
#include <string_view>

namespace kal::terminal {

class WriteIo {
 public:
  virtual ~WriteIo() = default;
  // As write(2): the number of bytes the terminal took, or -1 with errno.
  virtual long Write(const char* bytes, std::size_t count) = 0;
  // Blocks until the terminal takes bytes again or a signal comes.
  virtual void WaitWritable() = 0;
  // Blocks for `ms`, or until a signal comes.
  virtual void Rest(double ms) = 0;
  // True once a signal or a key has asked the program to end.
  virtual bool EndAsked() = 0;
};

// The longest rest between writes that take nothing.
inline constexpr double kLongestRestMs = 100;

enum class WriteResult {
  kWritten,   // every byte went out
  kEndAsked,  // the program is to end: the rest is not written
  kGone,      // the terminal has gone (hang-up, or an error writing to it)
};

WriteResult WriteAll(std::string_view bytes, WriteIo& io);

}  // namespace kal::terminal
