#pragma once

// The output of a captured or debug run, shared between the window's
// execution and the run's sink. Output does not travel as messages: the pump
// thread feeds it straight into the buffer, and the window is woken once per
// batch, until it has taken the output for drawing.

#include <atomic>
#include <memory>
#include <mutex>

#include "core/run/exec/output_sink.h"
#include "core/run/output/output_buffer.h"
#include "core/run/role.h"

namespace vem::core::run {

struct RunOutput {
  std::mutex mutex;
  output::OutputBuffer buffer;  // the default limits
  // Set when output arrived or the run exited; cleared by the view that draws it.
  std::atomic<bool> changed{false};
};

// What a run's sink needs of its window: implemented by the window's inbox.
// Both are called from the run's pump thread.
class RunInbox {
 public:
  virtual ~RunInbox() = default;
  // Gets the window's tick run soon.
  virtual void wake() = 0;
  // Posts the run-exited message (which also wakes the window).
  virtual void run_exited(ExecutionId id, exec::ExitInfo exit) = 0;
};

class RunSink : public exec::OutputSink {
 public:
  RunSink(std::shared_ptr<RunInbox> inbox, std::shared_ptr<RunOutput> output, ExecutionId id)
      : inbox_(std::move(inbox)), output_(std::move(output)), id_(id) {}

  void output(exec::Stream stream, std::string_view bytes) override;
  void exited(exec::ExitInfo exit) override;

 private:
  std::shared_ptr<RunInbox> inbox_;
  std::shared_ptr<RunOutput> output_;
  ExecutionId id_;
};

}  // namespace vem::core::run
