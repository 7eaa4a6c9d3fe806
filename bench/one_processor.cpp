/*
 * Pins the given processes to the highest-numbered allowed processor and keeps the calling thread
 * off it until destruction.
 */
#include "one_processor.h"

namespace kal::bench {

OneProcessor::OneProcessor(const std::vector<pid_t>& pids) {
  if (sched_getaffinity(0, sizeof before_, &before_) != 0 || CPU_COUNT(&before_) < 2) return;
  int last = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &before_)) last = cpu;
  }
  cpu_set_t theirs;
  CPU_ZERO(&theirs);
  CPU_SET(last, &theirs);
  for (const pid_t pid : pids) {
    if (sched_setaffinity(pid, sizeof theirs, &theirs) != 0) return;
  }
  cpu_set_t ours = before_;
  // With 0 to 3 allowed, they get 3 and 0 to 2 remain.
  CPU_CLR(last, &ours);
  moved_ = sched_setaffinity(0, sizeof ours, &ours) == 0;
  processor_ = last;
}

OneProcessor::~OneProcessor() {
  // Pid 0 means the calling thread, so destroy this on the constructing one.
  if (moved_) sched_setaffinity(0, sizeof before_, &before_);
}

}  // namespace kal::bench
