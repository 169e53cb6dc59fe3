// A server's "workspace/applyEdit" request, end to end with the scripted
// server as a real child process: a command the window sends makes the
// server ask for an edit, the edit goes through the window's multi-file edit
// pipeline, and the server receives the outcome as the answer to its
// request.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/json/parse.h"
#include "core/lsp/uri.h"
#include "workbench/language/language_fixture.h"

namespace vem::workbench::language {
namespace {

using namespace std::chrono_literals;
namespace lsp = core::lsp;

struct ApplyEditRequests : testing::LanguageWindowTest {
  template <typename F>
  bool apply_tick_until(F condition) {
    return tick_until([&] {
      now += 50ms;
      return condition();
    });
  }

  // The window's answer to the server's request `id`, once the server has it.
  std::optional<core::json::Value> apply_answer(std::string_view id) const {
    for (const core::json::Value& message : received()) {
      const core::json::Object* object = message.if_object();
      const core::json::Value* answer_id = object ? object->find("id") : nullptr;
      if (answer_id != nullptr && answer_id->if_string() && *answer_id->if_string() == id &&
          object->find("result")) {
        return *object->find("result");
      }
    }
    return std::nullopt;
  }

  // The "applied" flag of the window's answer to `id`, once the server has it.
  std::optional<bool> applied_in(std::string_view id) const {
    const std::optional<core::json::Value> answer = apply_answer(id);
    const core::json::Object* result = answer ? answer->if_object() : nullptr;
    const core::json::Value* applied = result ? result->find("applied") : nullptr;
    if (applied == nullptr || applied->if_bool() == nullptr) return std::nullopt;
    return *applied->if_bool();
  }

  // A workspace edit as a server writes it: "changes" by URI, each file's
  // edits as (line, from column, to column, new text).
  core::json::Value edit_json(
      const std::vector<
          std::pair<std::string, std::vector<std::tuple<int, int, int, std::string>>>>& files)
      const {
    std::vector<std::string> entries;
    for (const auto& [name, edits] : files) {
      std::vector<std::string> listed;
      for (const auto& [line, from, to, text] : edits) {
        listed.push_back(fmt::format(
            R"({{"range": {{"start": {{"line": {0}, "character": {1}}}, "end": {{"line": {0}, )"
            R"("character": {2}}}}}, "newText": "{3}"}})",
            line, from, to, text));
      }
      entries.push_back(fmt::format(R"("{}": [{}])", uri(name), fmt::join(listed, ", ")));
    }
    auto parsed =
        core::json::parse(fmt::format(R"({{"changes": {{{}}}}})", fmt::join(entries, ", ")));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? *parsed : core::json::Value();
  }
  std::string uri(const std::string& name) const {
    return lsp::uri::from_path(core::workspace::canonical_path(project).value_or(project) / name);
  }
  lsp::types::Command apply_command(const core::json::Value& edit) const {
    return lsp::types::Command{"test.apply", core::json::Array{edit}};
  }
};

TEST_F(ApplyEditRequests, AnEditAskedForDuringACommandIsAppliedAndAnsweredTrue) {
  trust_project();
  start_window({"--edit-on-command"});
  documents::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  tree.write("project/other.rs", "// \xC3\xA9\xF0\x9F\x98\x80 x\n");
  ASSERT_TRUE(apply_tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  // After the emoji (two UTF-16 units), "x" is at column 7.
  const core::json::Value edit =
      edit_json({{"main.rs", {{0, 3, 7, "start"}}}, {"other.rs", {{0, 7, 8, "y"}}}});
  window->run_server_command(server()->id, apply_command(edit));

  ASSERT_TRUE(apply_tick_until([&] { return apply_answer("apply1").has_value(); }));
  const std::optional<core::json::Value> answer = apply_answer("apply1");
  const core::json::Object* result = answer->if_object();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(applied_in("apply1"), std::optional<bool>(true));
  // No reason: null.
  const core::json::Value* reason = result->find("failureReason");
  EXPECT_TRUE(reason == nullptr || *reason == core::json::Value());

  doc = window->documents().get_mut("main.rs");
  EXPECT_EQ(doc->doc.text.to_string(), "fn start() {}\n");
  const documents::OpenDocument* other = window->documents().get("other.rs");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->doc.text.to_string(), "// \xC3\xA9\xF0\x9F\x98\x80 y\n");
  EXPECT_TRUE(other->dirty());
  EXPECT_EQ(tree.read(project / "other.rs"), "// \xC3\xA9\xF0\x9F\x98\x80 x\n");
  EXPECT_EQ(tree.read(project / "main.rs"), "fn main() {}\n");
  // The command went out as the server lists it, arguments and all.
  const std::vector<core::json::Value> commands = received("workspace/executeCommand");
  ASSERT_FALSE(commands.empty());
  const core::json::Object* params = commands.front().if_object()->find("params")->if_object();
  EXPECT_EQ(*params->find("command")->if_string(), "test.apply");
  EXPECT_EQ(*params->find("arguments"), core::json::Value(core::json::Array{edit}));
}

TEST_F(ApplyEditRequests, AnEditThatDoesNotFitIsAnsweredFalseWithItsReason) {
  trust_project();
  start_window({"--edit-on-command"});
  documents::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(apply_tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  const core::json::Value edit = edit_json({{"main.rs", {{0, 0, 5, "a"}, {0, 3, 6, "b"}}}});
  window->run_server_command(server()->id, apply_command(edit));

  ASSERT_TRUE(apply_tick_until([&] { return apply_answer("apply1").has_value(); }));
  const std::optional<core::json::Value> answer = apply_answer("apply1");
  const core::json::Object* result = answer->if_object();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(applied_in("apply1"), std::optional<bool>(false));
  ASSERT_NE(result->find("failureReason"), nullptr);
  EXPECT_EQ(*result->find("failureReason")->if_string(), "its changes to main.rs overlap");
  const std::vector<std::string> shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "An edit was not applied: its changes to main.rs overlap"),
            shown.end());
  EXPECT_EQ(window->documents().get("main.rs")->doc.text.to_string(), "fn main() {}\n");
}

TEST_F(ApplyEditRequests, ACodeActionsCommandRunsOnlyAfterItsEditWasApplied) {
  trust_project();
  start_window({"--edit-on-command"});
  documents::OpenDocument* doc = open("main.rs", "x\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(apply_tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  auto insert = [&](const std::string& text) {
    return edit_json({{"main.rs", {{0, 0, 0, text}}}});
  };
  const std::uint64_t fake = server()->id;

  // Its own edit does not fit: the command is not sent.
  lsp::types::WorkspaceEdit broken = lsp::types::workspace_edit(insert("a"));
  broken.malformed = true;
  window->begin_workspace_edit(std::move(broken), lsp::PositionEncoding::Utf16,
                               lang_edit::EditPurpose{lang_edit::purpose::Action{
                                   "Fix it", fake, apply_command(insert("b"))}},
                               now);
  EXPECT_EQ(toasts().back(), "Fix it was not applied: a part of it cannot be read");
  auto command_waits = [&] {
    return std::any_of(server()->pending.begin(), server()->pending.end(), [](const auto& entry) {
      return std::holds_alternative<pending::ServerCommand>(entry.second);
    });
  };
  EXPECT_FALSE(command_waits());

  window->begin_workspace_edit(lsp::types::workspace_edit(insert("a")),
                               lsp::PositionEncoding::Utf16,
                               lang_edit::EditPurpose{lang_edit::purpose::Action{
                                   "Fix it", fake, apply_command(insert("b"))}},
                               now);
  EXPECT_EQ(window->documents().get("main.rs")->doc.text.to_string(), "ax\n");
  EXPECT_TRUE(command_waits());
  ASSERT_TRUE(apply_tick_until([&] { return apply_answer("apply1").has_value(); }));
  EXPECT_EQ(applied_in("apply1"), std::optional<bool>(true));
  EXPECT_EQ(window->documents().get("main.rs")->doc.text.to_string(), "bax\n");
}

}  // namespace
}  // namespace vem::workbench::language
