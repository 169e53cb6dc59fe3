#pragma once

// The one-shot answer of an asynchronous desktop service. Each operation that
// takes one calls it exactly once, from the service's own thread (or at once
// on the calling thread where the operation says so), and never drops it: a
// helper thread that cannot start answers "none" or a failure instead, so no
// request waits for ever. The session core wraps its `Reply<T>::send` into it.

#include <functional>

namespace vem::native::desktop {

template <class T>
using Answer = std::move_only_function<void(T)>;

}  // namespace vem::native::desktop
