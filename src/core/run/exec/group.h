#pragma once

#include <sys/types.h>

namespace vem::core::run::exec {

// Whether any process other than the leader, and not a zombie, still belongs
// to the process group. A /proc that cannot be listed answers false.
bool group_has_others(pid_t group);

}  // namespace vem::core::run::exec
