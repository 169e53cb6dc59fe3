#include "core/watch/hub.h"

namespace vem::core::watch {

Hub& hub() {
  // Never destroyed: its debouncer thread may still run while statics go away
  // at exit.
  static Hub* const instance = new Hub;
  return *instance;
}

}  // namespace vem::core::watch
