#include "workbench/session/inbox.h"

#include <thread>

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/temp_tree.h"
#include "workbench/session/reply.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::session {
namespace {

Message terminal(MessageKind kind) {
  return Message::seam(kind);
}

TEST(Inbox, OnlyTheFiveKindsWakeTheController) {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path()));
  auto controller = test::make_waker();
  shared.set_controller(controller);
  auto window = test::make_waker();
  auto [inbox, receiver] = make_inbox(window, shared);
  for (MessageKind kind : {MessageKind::TerminalOutput, MessageKind::ShellMarkers}) {
    inbox.send(terminal(kind));
  }
  EXPECT_EQ(controller->wakes(), 0u);
  for (MessageKind kind :
       {MessageKind::TaskEvent, MessageKind::McpRequest, MessageKind::AgentReported,
        MessageKind::TerminalExited, MessageKind::RunExited}) {
    inbox.send(terminal(kind));
  }
  EXPECT_EQ(controller->wakes(), 5u);
  EXPECT_EQ(window->wakes(), 7u);
}

TEST(Inbox, WithoutSharedTheControllerIsNeverWoken) {
  auto window = test::make_waker();
  auto [inbox, receiver] = make_inbox(window, std::nullopt);
  inbox.send(terminal(MessageKind::TerminalExited));
  EXPECT_EQ(window->wakes(), 1u);
  EXPECT_TRUE(receiver.try_take().has_value());
}

TEST(Inbox, MessageAfterTheReceiverIsGoneVanishesButStillWakes) {
  auto window = test::make_waker();
  std::optional<Inbox> inbox;
  {
    auto channel = make_inbox(window, std::nullopt);
    inbox.emplace(channel.first);
  }
  inbox->send(Message::clipboard_text("late"));
  EXPECT_EQ(window->wakes(), 1u);
}

TEST(Inbox, TwoSendersKeepTheirOwnOrder) {
  auto [inbox, receiver] = make_inbox(test::make_waker(), std::nullopt);
  constexpr int kEach = 2000;
  auto sender = [&, inbox = inbox](MessageKind kind) {
    for (int i = 0; i < kEach; ++i) {
      inbox.send(Message{kind, static_cast<std::uint64_t>(i), std::monostate{}});
    }
  };
  std::thread a(sender, MessageKind::TerminalOutput);
  std::thread b(sender, MessageKind::TerminalTitle);
  a.join();
  b.join();
  std::uint64_t next_a = 0;
  std::uint64_t next_b = 0;
  while (std::optional<Message> message = receiver.try_take()) {
    std::uint64_t& next = message->kind == MessageKind::TerminalOutput ? next_a : next_b;
    EXPECT_EQ(message->epoch, next);
    ++next;
  }
  EXPECT_EQ(next_a, static_cast<std::uint64_t>(kEach));
  EXPECT_EQ(next_b, static_cast<std::uint64_t>(kEach));
}

TEST(Reply, CancelledDialogStillAnswersAndDroppedReplySendsNothing) {
  auto [inbox, receiver] = make_inbox(test::make_waker(), std::nullopt);
  {
    Reply<std::optional<std::filesystem::path>> reply(inbox, &Message::folder_picked);
    std::move(reply).send(std::nullopt);
  }
  std::optional<Message> answer = receiver.try_take();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, MessageKind::FolderPicked);
  EXPECT_FALSE(std::get<PickedPath>(answer->payload).path.has_value());
  { Reply<std::optional<std::string>> dropped(inbox, &Message::clipboard_text); }
  EXPECT_FALSE(receiver.try_take().has_value());
}

TEST(MessageKinds, NamesAndEpochsFollowTheTable) {
  EXPECT_EQ(kind_name(MessageKind::TaskEvent), "TaskEvent");
  EXPECT_EQ(kind_name(MessageKind::VitestReportRead), "VitestReportRead");
  EXPECT_EQ(static_cast<int>(MessageKind::ProjectSaveFailed), 56);
  EXPECT_TRUE(carries_epoch(MessageKind::Trashed));
  EXPECT_FALSE(carries_epoch(MessageKind::TerminalExited));
  EXPECT_LE(sizeof(Message), 128u);
}

}  // namespace
}  // namespace vem::workbench::session
