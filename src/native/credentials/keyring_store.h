#pragma once

// The credential store of the executable over the Secret Service on the
// session bus (GNOME Keyring, KWallet), through libsecret. Items are generic
// ones found by the attributes "service" and "username" (the credential id);
// the service is "vemi environment profiles", and secrets kept under the older
// "vem-ide environment profiles" are found and moved to the current name when
// read. Every operation blocks for D-Bus round trips: callers run them on
// worker threads, never on the UI thread.
//
// The services library's `CredentialStore` interface is implemented over this
// class where the environment profiles meet it.

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vem::native::credentials {

inline constexpr std::string_view kService = "vemi environment profiles";
inline constexpr std::string_view kOlderService = "vem-ide environment profiles";
inline constexpr std::string_view kStoreName = "the Secret Service (GNOME Keyring or KWallet)";

struct CredentialError {
  enum class Kind : std::uint8_t { NotAvailable, Locked, Missing, Failed };
  Kind kind = Kind::Failed;
  std::string description;  // NotAvailable and Failed only

  // The text shown for the error.
  std::string to_string() const;
  friend bool operator==(const CredentialError&, const CredentialError&) = default;
};

// A secret's text, overwritten with zeros when it goes.
class SecretText {
 public:
  explicit SecretText(std::string text) : text_(std::move(text)) {}
  SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.wipe(); }
  SecretText& operator=(SecretText&& other) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { wipe(); }

  std::string_view text() const { return text_; }

 private:
  void wipe();
  std::string text_;
};

template <class T>
using CredentialResult = std::expected<T, CredentialError>;

class KeyringStore {
 public:
  KeyringStore();
  ~KeyringStore();
  KeyringStore(const KeyringStore&) = delete;
  KeyringStore& operator=(const KeyringStore&) = delete;

  std::string_view name() const { return kStoreName; }
  // Why the last connection attempt failed; none otherwise.
  std::optional<std::string> status() const;

  CredentialResult<SecretText> get(std::string_view id);
  CredentialResult<void> set(std::string_view id, const SecretText& value);
  CredentialResult<void> remove(std::string_view id);

  // 1 to 64 characters, each "a"-"z", "0"-"9" or "-".
  static bool valid_id(std::string_view id);

 private:
  struct Connection;
  // The connected service, connecting now when there is none.
  CredentialResult<std::shared_ptr<Connection>> connect();

  mutable std::mutex mutex_;
  std::shared_ptr<Connection> connection_;
  std::optional<std::string> failure_;
};

}  // namespace vem::native::credentials
