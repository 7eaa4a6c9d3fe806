/*
 * Runs the shell for a test and reads back trimmed screen rows.
 */
#include "support/harness.h"

namespace kal::test {

Harness::Result Harness::Run(const GameTable& games) {
  int status = 0;
  Result result = RunStep([&] { status = RunShell(program, games); });
  if (result.ending == Ending::Exited) result.status = status;
  return result;
}

std::string Harness::Text(int row) const {
  std::string text = Row(row);
  // On a blank row npos + 1 wraps to 0, erasing everything.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace kal::test
