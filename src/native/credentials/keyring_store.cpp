#include "native/credentials/keyring_store.h"

#include <algorithm>

#include <fmt/format.h>
#include <libsecret/secret.h>

#include "core/log/log.h"

namespace vem::native::credentials {
namespace {

constexpr std::string_view kTarget = "vemi::credentials";

// Items written by other clients carry other schema names: only the two
// attributes count.
const SecretSchema kSchema = {"vemi.Credential",
                              SECRET_SCHEMA_DONT_MATCH_NAME,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

CredentialError failed(std::string description) {
  return {CredentialError::Kind::Failed, std::move(description)};
}

// Maps a libsecret or D-Bus failure and frees it.
CredentialError mapped(GError* error) {
  CredentialError result;
  if (error && error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
    result = {CredentialError::Kind::Locked, {}};
  } else if (error && error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT) {
    result = {CredentialError::Kind::Missing, {}};
  } else if (error && error->domain == G_DBUS_ERROR &&
             (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN ||
              error->code == G_DBUS_ERROR_NO_SERVER ||
              error->code == G_DBUS_ERROR_FILE_NOT_FOUND)) {
    result = {CredentialError::Kind::NotAvailable, fmt::format("{} is not available", kStoreName)};
  } else {
    result =
        failed(fmt::format("{} failed: {}", kStoreName, error ? error->message : "unknown error"));
  }
  if (error) g_error_free(error);
  return result;
}

GHashTable* attributes(std::string_view service, std::string_view id) {
  GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_insert(table, g_strdup("service"), g_strndup(service.data(), service.size()));
  g_hash_table_insert(table, g_strdup("username"), g_strndup(id.data(), id.size()));
  return table;
}

}  // namespace

struct KeyringStore::Connection {
  SecretService* service = nullptr;
  ~Connection() {
    if (service) g_object_unref(service);
  }

  // The secret of the one item under (service name, id).
  CredentialResult<SecretText> read(std::string_view name, std::string_view id) const {
    GHashTable* table = attributes(name, id);
    GError* error = nullptr;
    GList* items = secret_service_search_sync(
        service, &kSchema, table,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK |
                                       SECRET_SEARCH_LOAD_SECRETS),
        nullptr, &error);
    g_hash_table_unref(table);
    if (error) return std::unexpected(mapped(error));
    const guint count = g_list_length(items);
    CredentialResult<SecretText> result =
        std::unexpected(CredentialError{CredentialError::Kind::Missing, {}});
    if (count > 1) {
      result = std::unexpected(failed(fmt::format("{} stored values match", count)));
    } else if (count == 1) {
      auto* item = static_cast<SecretItem*>(items->data);
      if (secret_item_get_locked(item)) {
        result = std::unexpected(CredentialError{CredentialError::Kind::Locked, {}});
      } else if (SecretValue* value = secret_item_get_secret(item)) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        const gchar* text = secret_value_get_text(value);
        if (text) {
          result = SecretText(std::string(bytes, length));
        } else {
          result = std::unexpected(failed("the stored secret is not valid text"));
        }
        secret_value_unref(value);
      } else {
        result = std::unexpected(failed(fmt::format("{} holds data it cannot read", kStoreName)));
      }
    }
    g_list_free_full(items, g_object_unref);
    return result;
  }

  CredentialResult<void> write(std::string_view name, std::string_view id,
                               const SecretText& secret) const {
    GHashTable* table = attributes(name, id);
    SecretValue* value = secret_value_new(secret.text().data(),
                                          static_cast<gssize>(secret.text().size()), "text/plain");
    const std::string label = fmt::format("{} {}", name, id);
    GError* error = nullptr;
    const gboolean stored = secret_service_store_sync(
        service, &kSchema, table, SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    g_hash_table_unref(table);
    if (!stored) return std::unexpected(mapped(error));
    return {};
  }

  // Success also when no item matched.
  CredentialResult<void> erase(std::string_view name, std::string_view id) const {
    GHashTable* table = attributes(name, id);
    GError* error = nullptr;
    secret_service_clear_sync(service, &kSchema, table, nullptr, &error);
    g_hash_table_unref(table);
    if (error) {
      CredentialError mapped_error = mapped(error);
      if (mapped_error.kind == CredentialError::Kind::Missing) return {};
      return std::unexpected(std::move(mapped_error));
    }
    return {};
  }
};

std::string CredentialError::to_string() const {
  switch (kind) {
    case Kind::NotAvailable:
      return fmt::format("the system credential store is not available ({})", description);
    case Kind::Locked:
      return "the system credential store is locked";
    case Kind::Missing:
      return "the secret is not in the system credential store";
    case Kind::Failed:
      break;
  }
  return fmt::format("the system credential store failed ({})", description);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    wipe();
    text_ = std::move(other.text_);
    other.wipe();
  }
  return *this;
}

void SecretText::wipe() {
  // volatile keeps the compiler from dropping stores to memory about to go.
  volatile char* bytes = text_.data();
  for (std::size_t i = 0; i < text_.size(); ++i)
    bytes[i] = 0;
  text_.clear();
}

KeyringStore::KeyringStore() = default;
KeyringStore::~KeyringStore() = default;

bool KeyringStore::valid_id(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::optional<std::string> KeyringStore::status() const {
  const std::lock_guard guard(mutex_);
  return failure_;
}

CredentialResult<std::shared_ptr<KeyringStore::Connection>> KeyringStore::connect() {
  const std::lock_guard guard(mutex_);
  if (connection_) return connection_;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(
      static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION), nullptr, &error);
  if (!service) {
    failure_ = error ? std::string(error->message) : fmt::format("{} is not available", kStoreName);
    if (error) g_error_free(error);
    return std::unexpected(CredentialError{CredentialError::Kind::NotAvailable, *failure_});
  }
  auto connection = std::make_shared<Connection>();
  connection->service = service;
  connection_ = connection;
  failure_.reset();
  return connection;
}

CredentialResult<SecretText> KeyringStore::get(std::string_view id) {
  if (!valid_id(id)) return std::unexpected(failed("invalid credential id"));
  auto connection = connect();
  if (!connection) return std::unexpected(connection.error());
  auto current = (*connection)->read(kService, id);
  if (current || current.error().kind != CredentialError::Kind::Missing) return current;

  auto older = (*connection)->read(kOlderService, id);
  if (!older) return older;
  if (auto moved = (*connection)->write(kService, id, *older); !moved) {
    core::log::warn(kTarget, "credential not moved to the new name",
                    {core::log::field("error", moved.error().to_string())});
    return older;
  }
  if (auto erased = (*connection)->erase(kOlderService, id); !erased) {
    core::log::warn(kTarget, "old credential entry kept",
                    {core::log::field("error", erased.error().to_string())});
  }
  return older;
}

CredentialResult<void> KeyringStore::set(std::string_view id, const SecretText& value) {
  if (!valid_id(id)) return std::unexpected(failed("invalid credential id"));
  auto connection = connect();
  if (!connection) return std::unexpected(connection.error());
  return (*connection)->write(kService, id, value);
}

CredentialResult<void> KeyringStore::remove(std::string_view id) {
  if (!valid_id(id)) return std::unexpected(failed("invalid credential id"));
  auto connection = connect();
  if (!connection) return std::unexpected(connection.error());
  if (auto erased = (*connection)->erase(kService, id); !erased) return erased;
  return (*connection)->erase(kOlderService, id);
}

}  // namespace vem::native::credentials
