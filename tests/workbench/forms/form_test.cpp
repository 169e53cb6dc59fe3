#include "workbench/forms/form.h"

#include <gtest/gtest.h>

namespace vem::workbench::forms {
namespace {

using core::git::ChangeKind;

TEST(FormSlot, EachOpeningIsANewGeneration) {
  FormSlot slot;
  EXPECT_EQ(slot.ticket(), std::nullopt);
  const FormTicket first = slot.open(AndroidConnect{});
  EXPECT_NE(slot.current(first), nullptr);
  const FormTicket second = slot.open(AndroidConnect{});
  EXPECT_EQ(first.kind, second.kind);
  EXPECT_EQ(slot.current(first), nullptr);
  EXPECT_NE(slot.current<AndroidConnect>(second), nullptr);
  EXPECT_EQ(slot.current<AndroidPair>(second), nullptr);
  slot.close();
  EXPECT_EQ(slot.current(second), nullptr);
}

TEST(FormSlot, AReportReachesOnlyTheFormItWasStartedFrom) {
  FormSlot slot;
  AndroidPair busy;
  busy.busy = true;
  const FormTicket started = slot.open(busy);
  EXPECT_TRUE(report_failure(slot, started, "refused"));
  EXPECT_FALSE(slot.get<AndroidPair>()->busy);
  EXPECT_EQ(slot.get<AndroidPair>()->error, "refused");

  slot.open(busy);
  EXPECT_FALSE(report_failure(slot, started, "late"));
  EXPECT_TRUE(slot.get<AndroidPair>()->busy);
  EXPECT_EQ(slot.get<AndroidPair>()->error, std::nullopt);
}

TEST(FormModel, ErrorSettersWriteOnlyIntoTheirKinds) {
  FormSlot slot;
  slot.open(NewBranch{});
  set_form_error(slot, "file");
  EXPECT_EQ(slot.form()->error(), std::nullopt);
  set_branch_form_error(slot, "branch");
  EXPECT_EQ(slot.form()->error(), "branch");
  slot.open(Move{});
  set_branch_form_error(slot, "branch");
  EXPECT_EQ(slot.form()->error(), std::nullopt);
  set_form_error(slot, "file");
  EXPECT_EQ(slot.form()->error(), "file");
  slot.close();
  set_form_error(slot, "nothing open");
  set_branch_form_error(slot, "nothing open");
  EXPECT_FALSE(slot.is_open());
}

TEST(FormModel, TitlesAndErrorOfEachKind) {
  NewEntry folder;
  folder.is_folder = true;
  RenameEntry file;
  EXPECT_EQ(Form{folder}.title(), "New Folder");
  EXPECT_EQ(Form{NewEntry{}}.title(), "New File");
  EXPECT_EQ(Form{file}.title(), "Rename File");
  EXPECT_EQ(Form{CheckoutRevision{}}.title(), "Checkout Tag or Revision");
  EXPECT_EQ(Form{AndroidPair{}}.title(), "Pair Wireless Android Device");
  CloneForm clone;
  clone.error = "inside the box";
  EXPECT_EQ(Form{clone}.error(), "inside the box");
  EXPECT_FALSE(Form{NewTask{}}.busy());
}

TEST(FormModel, FormErrorShowsMessagesAlone) {
  EXPECT_EQ(form_error(core::CoreError::Message{"Plain words."}), "Plain words.");
  EXPECT_EQ(form_error(core::CoreError::InvalidArgument{"Enter a name."}), "Enter a name.");
  EXPECT_EQ(form_error(core::CoreError::NotFound{"x"}),
            core::CoreError(core::CoreError::NotFound{"x"}).to_string());
}

TEST(FormModel, FirstCloneAccount) {
  const std::vector<std::string> accounts{"a", "b"};
  EXPECT_EQ(first_clone_account(accounts, "b", "a"), "a");
  EXPECT_EQ(first_clone_account(accounts, "b", "c"), "b");
  EXPECT_EQ(first_clone_account(accounts, std::nullopt, std::nullopt), "a");
  EXPECT_EQ(first_clone_account(accounts, "z", std::nullopt), "a");
  EXPECT_EQ(first_clone_account({}, "b", "a"), std::nullopt);
}

TEST(FormModel, CommitRequestListsTickedFiles) {
  CommitForm form;
  form.message = "  Fix it ";
  form.amend = true;
  form.files = {
      CommitFile{"new.rs", std::string("old.rs"), true, ChangeKind::Renamed},
      CommitFile{"skipped.rs", std::nullopt, false, ChangeKind::Modified},
      CommitFile{"fresh.rs", std::nullopt, true, ChangeKind::Untracked},
  };
  EXPECT_EQ(form.request(),
            (CommitRequest{{"new.rs", "old.rs", "fresh.rs"}, {"fresh.rs"}, "  Fix it ", true}));
}

TEST(FormModel, BranchNameError) {
  const core::CoreError refused = core::CoreError::InvalidArgument{"invalid branch name: a..b"};
  EXPECT_EQ(branch_name_error("", refused), "Type a name for the branch.");
  EXPECT_EQ(branch_name_error("a..b", refused), "invalid branch name: a..b");
}

}  // namespace
}  // namespace vem::workbench::forms
