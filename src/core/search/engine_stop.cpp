#include "core/search/engine_stop.h"

namespace vem::core::search::engine {

void Stop::stop() {
  stopped_.exchange(true, std::memory_order_acq_rel);
}

}  // namespace vem::core::search::engine
