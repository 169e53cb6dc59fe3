#include "core/run/run_output.h"

namespace vem::core::run {

void RunSink::output(exec::Stream stream, std::string_view bytes) {
  {
    std::lock_guard lock(output_->mutex);
    output_->buffer.feed(stream, bytes);
  }
  // One wake per batch: only the first chunk after the view took the output.
  if (!output_->changed.exchange(true)) inbox_->wake();
}

void RunSink::exited(exec::ExitInfo exit) {
  output_->changed.store(true);
  inbox_->run_exited(id_, exit);
}

}  // namespace vem::core::run
