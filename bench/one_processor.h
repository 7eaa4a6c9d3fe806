// The program and its floor measured on one processor, and the benchmark
// that drives them on the others: side by side on different processors,
// one of them may spend a run on a processor with a busier neighbour or a
// colder cache, and its figure would say so rather than what it costs.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <vector>

namespace kal::bench {

class OneProcessor {
 public:
  // Holds `pids` to one processor the benchmark may use, and the benchmark
  // to the rest; does nothing where it has one processor only, or the
  // system refuses.
  explicit OneProcessor(const std::vector<pid_t>& pids);
  // The benchmark on its processors as before; the programs stay put.
  ~OneProcessor();
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

  // The processor they share, or -1 when they were left where they were.
  int Processor() const { return processor_; }

 private:
  cpu_set_t before_{};
  bool moved_ = false;
  int processor_ = -1;
};

}  // namespace kal::bench
