#include "workbench/session/terminal_profile.h"

#include <gtest/gtest.h>

namespace vem::workbench::session {
namespace {

namespace ep = core::env_profiles;
using core::project::ProfileRef;

ep::EnvProfile profile(std::string id, std::string name) {
  ep::EnvProfile out;
  out.id = std::move(id);
  out.name = std::move(name);
  return out;
}

std::string held(const ProfileOutcome& outcome) {
  const auto* h = std::get_if<profile_outcome::Held>(&outcome);
  return h ? h->message : std::string("(not held)");
}

TEST(RestoreProfileOutcome, TheFirstConditionThatAppliesDecides) {
  ep::ProfileStore store;
  store.profiles.push_back(profile("p-plain", "Dev"));
  ep::EnvProfile other = profile("p-other", "Other");
  other.scope = ep::ProjectScope{"/elsewhere"};
  other.sensitive = true;  // the scope is looked at first
  store.profiles.push_back(other);
  ep::EnvProfile prod = profile("p-prod", "Prod");
  prod.scope = ep::ProjectScope{"/work/p"};
  prod.sensitive = true;
  store.profiles.push_back(prod);
  ep::EnvProfile asks = profile("p-asks", "Asks");
  asks.confirm_activation = true;
  store.profiles.push_back(asks);
  ep::EnvProfile secret = profile("p-secret", "Keys");
  secret.vars.push_back(ep::EnvVar{"TOKEN", ep::SecretValue{"item"}});
  store.profiles.push_back(secret);
  const std::optional<std::string> root("/work/p");

  struct Case {
    ProfileRef reference;
    std::string message;
  };
  const Case cases[] = {
      {{"gone", "Old"},
       "This terminal ran with the environment profile \u201cOld\u201d, which no longer exists."},
      {{"gone", ""},
       "This terminal ran with the environment profile its profile, which no longer exists."},
      {{"p-other", "x"}, "The environment profile \u201cOther\u201d belongs to another project."},
      {{"p-prod", "x"},
       "This terminal ran with the production profile \u201cProd\u201d; start it again only if you "
       "mean to."},
      {{"p-asks", "x"}, "The environment profile \u201cAsks\u201d asks before it is used."},
      {{"p-secret", "x"},
       "The environment profile \u201cKeys\u201d has secrets; they are read when you start the "
       "terminal."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(held(restore_profile_outcome(c.reference, store, root)), c.message) << c.reference.id;
  }
  EXPECT_TRUE(std::holds_alternative<profile_outcome::Usable>(
      restore_profile_outcome(ProfileRef{"p-plain", "Dev"}, store, root)));
  EXPECT_TRUE(std::holds_alternative<profile_outcome::None>(
      restore_profile_outcome(std::nullopt, store, root)));
  // Without an open workspace a project's profile belongs to another project.
  EXPECT_EQ(held(restore_profile_outcome(ProfileRef{"p-prod", "x"}, store, std::nullopt)),
            "The environment profile \u201cProd\u201d belongs to another project.");
}

}  // namespace
}  // namespace vem::workbench::session
