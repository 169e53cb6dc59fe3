#pragma once

// Services of other subsystems that the shared state holds but does not build.
// Each is a small interface here until its own subsystem lands:
// - CredentialStore: the environment profiles' secret store (the host attaches
//   the keyring store at start-up);
// - Updater: the self-updater with its pending announcement and prepared update.

#include <memory>
#include <optional>
#include <string>

namespace vem::workbench::app {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // Why secrets cannot be read or stored, or none when the store works.
  virtual std::optional<std::string> unavailable_reason() const = 0;
};

// The store a process has until the host attaches the keyring.
class UnavailableStore final : public CredentialStore {
 public:
  explicit UnavailableStore(std::string reason) : reason_(std::move(reason)) {}
  std::optional<std::string> unavailable_reason() const override { return reason_; }

 private:
  std::string reason_;
};

// A release that the updater has downloaded and checked, ready to install when
// the process ends. Opaque here.
struct PreparedUpdate {
  std::string version;
};

// A release entry that no window has announced yet.
struct UpdateAnnouncement {
  std::string version;
  std::uint64_t release = 0;
};

class Updater {
 public:
  virtual ~Updater() = default;
  virtual void set_auto_check(bool on) = 0;
  virtual std::optional<PreparedUpdate> prepared() = 0;
  // Takes the pending announcement under the updater's own lock, leaving none.
  virtual std::optional<UpdateAnnouncement> take_announcement() = 0;
  // Checks for an update at once (the Check for Updates command).
  virtual void check_now() = 0;
};

}  // namespace vem::workbench::app
