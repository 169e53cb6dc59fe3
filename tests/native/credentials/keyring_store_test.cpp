// The credential store against a real Secret Service: gnome-keyring on a
// private session bus, started for each test.

#include "native/credentials/keyring_store.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include "native/support/desktop_session.h"

namespace vem::native::credentials {
namespace {

// Writes an item the way an older build did, under the older service name.
void store_older(const std::string& id, const std::string& secret) {
  const SecretSchema schema = {"org.freedesktop.Secret.Generic",
                               SECRET_SCHEMA_NONE,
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
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(
      &schema, SECRET_COLLECTION_DEFAULT, "older", secret.c_str(), nullptr, &error, "service",
      std::string(kOlderService).c_str(), "username", id.c_str(), nullptr);
  ASSERT_TRUE(stored) << (error ? error->message : "");
}

// libsecret keeps the first bus it reached for the life of the process, so
// the tests of one process share one keyring.
class Keyring : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service_ = new test::SecretService();
    if (service_->missing().empty()) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", service_->bus_address().c_str(), 1);
    }
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override {
    if (!service_->missing().empty()) GTEST_SKIP() << service_->missing();
  }
  static test::SecretService* service_;
};

test::SecretService* Keyring::service_ = nullptr;

TEST_F(Keyring, StoresReadsAndRemovesASecret) {
  KeyringStore store;
  EXPECT_EQ(store.name(), "the Secret Service (GNOME Keyring or KWallet)");
  ASSERT_TRUE(store.set("github-token", SecretText("s3cret value")));
  auto read = store.get("github-token");
  ASSERT_TRUE(read) << read.error().to_string();
  EXPECT_EQ(read->text(), "s3cret value");
  // Replaced, not added beside.
  ASSERT_TRUE(store.set("github-token", SecretText("second")));
  EXPECT_EQ(store.get("github-token")->text(), "second");
  ASSERT_TRUE(store.remove("github-token"));
  const auto gone = store.get("github-token");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().kind, CredentialError::Kind::Missing);
  EXPECT_EQ(gone.error().to_string(), "the secret is not in the system credential store");
  // Removing what is not there succeeds.
  EXPECT_TRUE(store.remove("never-stored"));
  EXPECT_FALSE(store.status());
}

TEST_F(Keyring, ASecretUnderTheOlderNameMovesToTheCurrentOne) {
  store_older("old-token", "from before");
  KeyringStore store;
  auto read = store.get("old-token");
  ASSERT_TRUE(read) << read.error().to_string();
  EXPECT_EQ(read->text(), "from before");
  // Moved: removing under the current name leaves nothing under either.
  ASSERT_TRUE(store.remove("old-token"));
  EXPECT_EQ(store.get("old-token").error().kind, CredentialError::Kind::Missing);
}

TEST_F(Keyring, TheCurrentSecretWinsOverAnOlderOne) {
  store_older("both", "older");
  KeyringStore store;
  ASSERT_TRUE(store.set("both", SecretText("current")));
  EXPECT_EQ(store.get("both")->text(), "current");
  ASSERT_TRUE(store.remove("both"));
  EXPECT_EQ(store.get("both").error().kind, CredentialError::Kind::Missing);
}

TEST(KeyringIds, InvalidIdsNeverReachTheKeyring) {
  KeyringStore store;
  for (const std::string& id : {std::string(), std::string(65, 'a'), std::string("Upper"),
                                std::string("under_score"), std::string("sp ace")}) {
    const auto read = store.get(id);
    ASSERT_FALSE(read) << id;
    EXPECT_EQ(read.error().to_string(),
              "the system credential store failed (invalid credential id)")
        << id;
    EXPECT_FALSE(store.set(id, SecretText("x")));
    EXPECT_FALSE(store.remove(id));
  }
  EXPECT_TRUE(KeyringStore::valid_id(std::string(64, 'a')));
  EXPECT_TRUE(KeyringStore::valid_id("a-0"));
  // Nothing was tried, so there is no connection failure to report.
  EXPECT_FALSE(store.status());
}

}  // namespace
}  // namespace vem::native::credentials
