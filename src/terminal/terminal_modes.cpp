/*
 * Reads a terminal's modes and file flags at construction and writes them back on request, the
 * flags also on destruction. The modes for play are a second set, which KeepPlayModes must fill
 * before RestorePlayModes does anything. A failed read leaves false or -1 behind, and the matching
 * restore is skipped.
 */
#include "terminal/terminal_modes.h"

#include <fcntl.h>

#include <initializer_list>

namespace kal::terminal {

TerminalModes::TerminalModes(int input, int output)
    : input_(input), output_(output), inputFlags_(fcntl(input, F_GETFL)), outputFlags_(fcntl(output, F_GETFL)) {
  haveModes_ = tcgetattr(input_, &modes_) == 0;
  // Comes after the flags are read, so the saved copies still hold O_NONBLOCK.
  Block();
}

void TerminalModes::Block() const {
  for (const int fd : {input_, output_}) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
}

void TerminalModes::KeepPlayModes() { havePlayModes_ = tcgetattr(input_, &playModes_) == 0; }

void TerminalModes::RestorePlayModes() const {
  if (havePlayModes_) tcsetattr(input_, TCSANOW, &playModes_);
}

void TerminalModes::RestoreModes(int when) const {
  if (haveModes_) tcsetattr(input_, when, &modes_);
}

void TerminalModes::RestoreFlags() const {
  // The input's last, as it usually shares its flags with the output.
  if (outputFlags_ >= 0) fcntl(output_, F_SETFL, outputFlags_);
  if (inputFlags_ >= 0) fcntl(input_, F_SETFL, inputFlags_);
}

RestorePlan TerminalModes::Plan(const char* leaveScreen) const {
  RestorePlan plan;
  // Otherwise modesFd stays -1, and EmergencyRestore leaves the modes alone.
  if (haveModes_) {
    plan.modesFd = input_;
    plan.modes = modes_;
  }
  plan.outputFd = output_;
  plan.leaveScreen = leaveScreen;
  plan.inputFd = input_;
  plan.inputFlags = inputFlags_;
  plan.outputFlags = outputFlags_;
  return plan;
}

}  // namespace kal::terminal
