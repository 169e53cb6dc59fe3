// A scripted language server for the client tests, built with them and run
// as a real child process: it speaks Content-Length framed JSON-RPC on its
// standard streams and does what its flags and the test's "test/..."
// requests tell it.
//
// Flags: --encoding=utf-8|utf-16|utf-32  position unit it picks (default utf-16)
//        --silent          never answers initialize
//        --init-error      answers initialize with an error
//        --linger          ignores "exit" and keeps running
//        --stderr=N        writes N bytes to standard error at start
//        --bad-header      answers initialize with a header lacking Content-Length
//        --exit-at-start=N exits with status N before reading anything
//        --log=PATH        appends every message it receives to PATH, one JSON a line
//        --diagnose        publishes one diagnostic "planted" at 0:0-0:1 with the
//                          version of every didOpen and didChange
//        --sync=N          the text document sync kind it asks for (default 2)
//        --save            asks for didSave with the text
//        --file-ops        asks to hear of created, renamed and deleted .rs files
//        --watch=GLOB      registers a file watcher for GLOB once initialized
//        --semantic        offers semantic tokens (types function, variable,
//                          keyword; modifiers readonly, static) with deltas: the
//                          leading word of every line is a function; a delta
//                          answer changes nothing, or with --bad-delta reaches
//                          past the end of the array
//        --signatures      offers signature help triggered by "(": two
//                          signatures, the second parameter of the first active
//        --edit-on-open    asks the client to apply an edit (request id "edit1")
//                          that inserts "planted" at the start of every document
//                          opened, as no command of the client asked it to
//        --symbols         offers project symbols: a query is answered with one
//                          symbol, "{query}_found" ("every_symbol" for an empty
//                          query), in "src/lib.rs" of the root at 1:4
//        --format=MODE     offers formatting and range formatting; MODE says how it
//                          answers: upper (the default) upper-cases the ASCII
//                          letters of the document or range in one edit, error
//                          answers an error "cannot format", silent never
//                          answers, unreadable answers edits without text,
//                          outside names a line far past the end, overlap
//                          sends two edits over the same characters
//        --edit-on-command asks the client, while it runs a workspace/executeCommand,
//                          to apply the workspace edit given as the command's
//                          first argument (request ids "apply1", "apply2", ...),
//                          then answers the command with null
// Hover answers Markdown naming the position asked about. The test's requests:
//   test/received      every message received so far, this request included
//   test/text          the text of document "uri" as rebuilt from the changes
//   test/send          sends each of "messages" as it is, then answers
//   test/raw           writes "raw" (characters up to U+00FF, one byte each)
//   test/spawn         starts `sleep 1000` in its group and answers its pid
//   test/exit          writes "stderr" to standard error and exits with "code"
//   test/signal        ends itself by "signal" as the system's default does
//   test/close-stdout  closes its output and keeps reading
// Any other request is answered with its own params. A message it cannot
// read ends it with status 1 and the reason on standard error.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

extern char** environ;  // NOLINT: the process environment has no header of its own

namespace {

namespace json = vem::core::json;
namespace unicode = vem::core::unicode;

[[noreturn]] void fake_fail(std::string_view reason) {
  std::fprintf(stderr, "fake server: %.*s\n", static_cast<int>(reason.size()), reason.data());
  std::exit(1);
}

std::optional<std::int64_t> fake_integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view fake_trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

const json::Value* fake_member(const json::Value& value, std::string_view key) {
  const json::Object* object = value.if_object();
  return object != nullptr ? object->find(key) : nullptr;
}

// The member, or null when the value has no such member.
const json::Value& fake_at(const json::Value& value, std::string_view key) {
  static const json::Value kFakeNull;
  const json::Value* member = fake_member(value, key);
  return member != nullptr ? *member : kFakeNull;
}

std::string fake_text_at(const json::Value& value, std::string_view key) {
  const std::string* text = fake_at(value, key).if_string();
  return text != nullptr ? *text : std::string();
}

std::int64_t fake_int_at(const json::Value& value, std::string_view key) {
  return fake_at(value, key).if_int64().value_or(0);
}

json::Value fake_object(std::initializer_list<std::pair<const char*, json::Value>> members) {
  json::Object object;
  for (const auto& [key, value] : members)
    object.add(key, value);
  return json::Value(std::move(object));
}

std::string fake_json_text(const json::Value& value) {
  auto text = json::write(value, {.layout = json::Layout::Compact});
  if (!text) fake_fail(text.error().to_string());
  return std::move(*text);
}

// "--name=value" or "--name" (value empty); a later flag wins.
class FakeFlags {
 public:
  FakeFlags(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      const auto equals = arg.find('=');
      if (equals == std::string_view::npos) {
        values_[std::string(arg)] = "";
      } else {
        values_[std::string(arg.substr(0, equals))] = std::string(arg.substr(equals + 1));
      }
    }
  }
  bool has(std::string_view name) const { return values_.contains(std::string(name)); }
  std::string get(std::string_view name, std::string fallback = {}) const {
    const auto found = values_.find(std::string(name));
    return found != values_.end() ? found->second : fallback;
  }
  std::int64_t number(std::string_view name, std::int64_t fallback) const {
    if (!has(name)) return fallback;
    const auto value = fake_integer(get(name));
    if (!value) fail_flag(name);
    return *value;
  }

 private:
  [[noreturn]] void fail_flag(std::string_view name) const {
    fake_fail("not a number: " + std::string(name) + "=" + get(name));
  }
  std::map<std::string, std::string> values_;
};

// Standard input cut into framed messages, read as it arrives.
class FakeInput {
 public:
  // The next body, or nothing at the end of input between two messages.
  std::optional<std::string> next_body() {
    std::optional<std::size_t> length;
    bool first = true;
    while (true) {
      auto line = read_line();
      if (!line) {
        if (first) return std::nullopt;
        fake_fail("the input ended inside a message header");
      }
      first = false;
      if (line->empty()) break;
      const auto colon = line->find(':');
      const std::string name(fake_trimmed(std::string_view(*line).substr(0, colon)));
      if (colon == std::string::npos || !equal_ignoring_case(name, "content-length")) continue;
      const auto value = fake_integer(fake_trimmed(std::string_view(*line).substr(colon + 1)));
      if (!value || *value < 0) fake_fail("a bad length: " + *line);
      length = static_cast<std::size_t>(*value);
    }
    if (!length) fake_fail("a message header without Content-Length");
    while (buffer_.size() - head_ < *length) {
      if (!fill()) fake_fail("the input ended inside a message body");
    }
    std::string body = buffer_.substr(head_, *length);
    head_ += *length;
    return body;
  }

 private:
  static bool equal_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      if (c != lower[i]) return false;
    }
    return true;
  }

  // One line without its line feed and the carriage returns before it.
  std::optional<std::string> read_line() {
    while (true) {
      const auto feed = buffer_.find('\n', head_);
      if (feed != std::string::npos) {
        std::string line = buffer_.substr(head_, feed - head_);
        head_ = feed + 1;
        while (!line.empty() && line.back() == '\r')
          line.pop_back();
        return line;
      }
      if (!fill()) return std::nullopt;
    }
  }

  bool fill() {
    if (head_ > 0) {
      buffer_.erase(0, head_);
      head_ = 0;
    }
    char chunk[65536];
    while (true) {
      const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (got > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
  }

  std::string buffer_;
  std::size_t head_ = 0;
};

enum class FakeEncoding { Utf8, Utf16, Utf32 };

class FakeServer {
 public:
  explicit FakeServer(FakeFlags flags) : flags_(std::move(flags)) {
    const std::string name = flags_.get("--encoding", "utf-16");
    encoding_name_ = name;
    encoding_ = name == "utf-8"    ? FakeEncoding::Utf8
                : name == "utf-32" ? FakeEncoding::Utf32
                                   : FakeEncoding::Utf16;
  }

  int run() {
    if (flags_.has("--exit-at-start"))
      ::_exit(static_cast<int>(flags_.number("--exit-at-start", 0)));
    if (flags_.has("--stderr")) {
      const auto size = flags_.number("--stderr", 0);
      const std::string text = std::string(size > 5 ? size - 5 : 0, 'e') + "tail\n";
      write_all(STDERR_FILENO, text);
    }
    while (auto body = input_.next_body()) {
      auto message = json::parse(*body);
      if (!message) fake_fail("a message is not JSON: " + message.error().to_string());
      received_.push_back(*message);
      log(*message);
      if (const auto stop = handle(*message)) return *stop;
    }
    return 0;
  }

 private:
  // The exit status when the message ends the server.
  std::optional<int> handle(const json::Value& message) {
    const json::Value* method = fake_member(message, "method");
    if (method == nullptr || method->if_string() == nullptr) return std::nullopt;
    const std::string& name = *method->if_string();
    if (const json::Value* id = fake_member(message, "id")) {
      on_request(name, *id, fake_at(message, "params"));
      return std::nullopt;
    }
    const json::Value& params = fake_at(message, "params");
    if (name == "exit") {
      if (flags_.has("--linger")) return std::nullopt;
      return 0;
    }
    if (name == "initialized" && flags_.has("--watch")) {
      register_watcher();
    } else if (name == "textDocument/didOpen") {
      const json::Value& document = fake_at(params, "textDocument");
      const std::string uri = fake_text_at(document, "uri");
      documents_[uri] = fake_text_at(document, "text");
      diagnose(uri, fake_at(document, "version"));
      if (flags_.has("--edit-on-open")) plant_edit(uri);
    } else if (name == "textDocument/didChange") {
      did_change(params);
    }
    return std::nullopt;
  }

  void on_request(const std::string& method, const json::Value& id, const json::Value& params) {
    if (method == "initialize") {
      root_uri_ = fake_text_at(params, "rootUri");
      initialize(id);
    } else if (method == "workspace/symbol") {
      answer(id, project_symbols(fake_text_at(params, "query")));
    } else if (method == "shutdown") {
      answer(id, json::Value());
    } else if (method == "textDocument/hover") {
      const json::Value& position = fake_at(params, "position");
      const std::string value = "**hover** at " + std::to_string(fake_int_at(position, "line")) +
                                ":" + std::to_string(fake_int_at(position, "character"));
      answer(id,
             fake_object({{"contents", fake_object({{"kind", "markdown"}, {"value", value}})}}));
    } else if (method == "textDocument/formatting" || method == "textDocument/rangeFormatting") {
      format(id, params);
    } else if (method == "textDocument/signatureHelp") {
      answer(id, signatures());
    } else if (method == "textDocument/semanticTokens/full") {
      const auto found = documents_.find(fake_text_at(fake_at(params, "textDocument"), "uri"));
      answer(id, fake_object({{"resultId", "1"},
                              {"data", leading_words(found != documents_.end() ? found->second
                                                                               : std::string())}}));
    } else if (method == "textDocument/semanticTokens/full/delta") {
      json::Array edits;
      if (flags_.has("--bad-delta"))
        edits.push_back(
            fake_object({{"start", 1000}, {"deleteCount", 1}, {"data", json::Array()}}));
      answer(id, fake_object({{"resultId", "2"}, {"edits", std::move(edits)}}));
    } else if (method == "workspace/executeCommand" && flags_.has("--edit-on-command")) {
      ask_to_apply(params);
      answer(id, json::Value());
    } else if (method == "test/received") {
      answer(id, json::Value(received_));
    } else if (method == "test/text") {
      const auto found = documents_.find(fake_text_at(params, "uri"));
      answer(id, found != documents_.end() ? json::Value(found->second) : json::Value());
    } else if (method == "test/send") {
      if (const json::Array* messages = fake_at(params, "messages").if_array()) {
        for (const json::Value& each : *messages)
          send(each);
      }
      answer(id, json::Value());
    } else if (method == "test/raw") {
      write_out(latin1(fake_text_at(params, "raw")));
    } else if (method == "test/spawn") {
      answer(id, json::Value(spawn_sleeper()));
    } else if (method == "test/exit") {
      write_all(STDERR_FILENO, fake_text_at(params, "stderr"));
      ::_exit(static_cast<int>(fake_int_at(params, "code")));
    } else if (method == "test/signal") {
      // The default action, as a server without a handler of its own would
      // meet it (a sanitizer's handler would turn it into an exit status).
      const int number = static_cast<int>(fake_int_at(params, "signal"));
      ::signal(number, SIG_DFL);
      ::kill(::getpid(), number);
    } else if (method == "test/close-stdout") {
      ::close(STDOUT_FILENO);
      stdout_closed_ = true;
    } else {
      answer(id, params);
    }
  }

  void initialize(const json::Value& id) {
    if (flags_.has("--silent")) return;
    if (flags_.has("--init-error")) {
      send(fake_object({{"jsonrpc", "2.0"},
                        {"id", id},
                        {"error", fake_object({{"code", 1}, {"message", "no"}})}}));
      return;
    }
    if (flags_.has("--bad-header")) {
      write_out("Content-Type: x\r\n\r\n{}");
      return;
    }
    json::Object sync;
    sync.add("openClose", true);
    sync.add("change", flags_.number("--sync", 2));
    if (flags_.has("--save")) sync.add("save", fake_object({{"includeText", true}}));
    json::Object caps;
    caps.add("positionEncoding", encoding_name_);
    caps.add("textDocumentSync", json::Value(std::move(sync)));
    caps.add("hoverProvider", true);
    caps.add("completionProvider", fake_object({{"triggerCharacters", json::Array{"."}}}));
    if (flags_.has("--semantic")) {
      const json::Value legend =
          fake_object({{"tokenTypes", json::Array{"function", "variable", "keyword"}},
                       {"tokenModifiers", json::Array{"readonly", "static"}}});
      caps.add("semanticTokensProvider",
               fake_object({{"legend", legend}, {"full", fake_object({{"delta", true}})}}));
    }
    if (flags_.has("--symbols")) caps.add("workspaceSymbolProvider", true);
    if (flags_.has("--format")) {
      caps.add("documentFormattingProvider", true);
      caps.add("documentRangeFormattingProvider", true);
    }
    if (flags_.has("--signatures"))
      caps.add("signatureHelpProvider", fake_object({{"triggerCharacters", json::Array{"("}}}));
    if (flags_.has("--file-ops")) {
      const json::Value rs = fake_object(
          {{"filters",
            json::Array{fake_object({{"pattern", fake_object({{"glob", "**/*.rs"}})}})}}});
      caps.add(
          "workspace",
          fake_object({{"fileOperations",
                        fake_object({{"didCreate", rs}, {"didRename", rs}, {"didDelete", rs}})}}));
    }
    answer(id, fake_object({{"capabilities", json::Value(std::move(caps))},
                            {"serverInfo", fake_object({{"version", "1"}})}}));
  }

  json::Value project_symbols(const std::string& query) const {
    const json::Value start = fake_object({{"line", 1}, {"character", 4}});
    const json::Value end = fake_object({{"line", 1}, {"character", 5}});
    const json::Value location =
        fake_object({{"uri", root_uri_ + "/src/lib.rs"},
                     {"range", fake_object({{"start", start}, {"end", end}})}});
    return json::Array{
        fake_object({{"name", query.empty() ? std::string("every_symbol") : query + "_found"},
                     {"kind", 12},
                     {"containerName", "lib"},
                     {"location", location}})};
  }

  static json::Value signatures() {
    const json::Value first = fake_object(
        {{"label", "f(a, b)"},
         {"documentation", "Adds."},
         {"parameters",
          json::Array{fake_object({{"label", json::Array{2, 3}}}),
                      fake_object({{"label", json::Array{5, 6}}, {"documentation", "The b."}})}}});
    const json::Value second =
        fake_object({{"label", "f(x)"},
                     {"parameters", json::Array{fake_object({{"label", json::Array{2, 3}}})}}});
    return fake_object({{"signatures", json::Array{first, second}},
                        {"activeSignature", 0},
                        {"activeParameter", 1}});
  }

  void format(const json::Value& id, const json::Value& params) {
    const std::string mode = flags_.get("--format");
    if (mode == "silent") return;
    if (mode == "error") {
      send(fake_object({{"jsonrpc", "2.0"},
                        {"id", id},
                        {"error", fake_object({{"code", -32603}, {"message", "cannot format"}})}}));
      return;
    }
    const auto point = [](std::int64_t line, std::int64_t character) {
      return fake_object({{"line", line}, {"character", character}});
    };
    const auto edit = [&](json::Value start, json::Value end, std::string text) {
      return fake_object(
          {{"range", fake_object({{"start", std::move(start)}, {"end", std::move(end)}})},
           {"newText", std::move(text)}});
    };
    if (mode == "unreadable") {
      answer(id, json::Array{fake_object(
                     {{"range", fake_object({{"start", point(0, 0)}, {"end", point(0, 0)}})}})});
      return;
    }
    if (mode == "outside") {
      answer(id, json::Array{edit(point(1000, 0), point(1000, 5), "x")});
      return;
    }
    if (mode == "overlap") {
      answer(id,
             json::Array{edit(point(0, 0), point(0, 2), "a"), edit(point(0, 1), point(0, 3), "b")});
      return;
    }
    const auto found = documents_.find(fake_text_at(fake_at(params, "textDocument"), "uri"));
    const std::string text = found != documents_.end() ? found->second : std::string();
    json::Value start = point(0, 0);
    json::Value end = end_of(text);
    if (const json::Value* range = fake_member(params, "range")) {
      start = fake_at(*range, "start");
      end = fake_at(*range, "end");
    }
    const std::size_t from = offset(text, start);
    const std::size_t to = std::max(from, offset(text, end));
    std::string upper = text.substr(from, to - from);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    answer(id, json::Array{edit(start, end, std::move(upper))});
  }

  // The position of the end of the text in the server's unit.
  json::Value end_of(std::string_view text) const {
    std::int64_t line = 0;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\n'); feed != std::string_view::npos;
         feed = text.find('\n', start)) {
      ++line;
      start = feed + 1;
    }
    std::uint64_t character = 0;
    for (std::size_t at = start; at < text.size();) {
      const unicode::DecodedScalar scalar = unicode::decode_utf8(text, at);
      character += units(scalar);
      at += scalar.length;
    }
    return fake_object({{"line", line}, {"character", static_cast<std::int64_t>(character)}});
  }

  void register_watcher() {
    const json::Value options = fake_object(
        {{"watchers", json::Array{fake_object({{"globPattern", flags_.get("--watch")}})}}});
    const json::Value registration = fake_object({{"id", "watch"},
                                                  {"method", "workspace/didChangeWatchedFiles"},
                                                  {"registerOptions", options}});
    send(fake_object({{"jsonrpc", "2.0"},
                      {"id", "w1"},
                      {"method", "client/registerCapability"},
                      {"params", fake_object({{"registrations", json::Array{registration}}})}}));
  }

  void plant_edit(const std::string& uri) {
    const json::Value start = fake_object({{"line", 0}, {"character", 0}});
    const json::Value edit = fake_object(
        {{"range", fake_object({{"start", start}, {"end", start}})}, {"newText", "planted"}});
    json::Object changes;
    changes.add(uri, json::Value(json::Array{edit}));
    send(fake_object(
        {{"jsonrpc", "2.0"},
         {"id", "edit1"},
         {"method", "workspace/applyEdit"},
         {"params",
          fake_object({{"label", "plant"},
                       {"edit", fake_object({{"changes", json::Value(std::move(changes))}})}})}}));
  }

  void ask_to_apply(const json::Value& command) {
    const json::Array* arguments = fake_at(command, "arguments").if_array();
    const json::Value edit =
        arguments != nullptr && !arguments->empty() ? (*arguments)[0] : json::Value();
    ++apply_requests_;
    send(fake_object(
        {{"jsonrpc", "2.0"},
         {"id", "apply" + std::to_string(apply_requests_)},
         {"method", "workspace/applyEdit"},
         {"params", fake_object({{"label", fake_text_at(command, "command")}, {"edit", edit}})}}));
  }

  void did_change(const json::Value& params) {
    const json::Value& document = fake_at(params, "textDocument");
    const std::string uri = fake_text_at(document, "uri");
    const auto found = documents_.find(uri);
    if (found == documents_.end()) fake_fail("didChange of a document never opened: " + uri);
    if (const json::Array* changes = fake_at(params, "contentChanges").if_array()) {
      for (const json::Value& change : *changes)
        found->second = apply_change(found->second, change);
    }
    diagnose(uri, fake_at(document, "version"));
  }

  std::string apply_change(const std::string& text, const json::Value& change) const {
    const std::string inserted = fake_text_at(change, "text");
    const json::Value* range = fake_member(change, "range");
    if (range == nullptr) return inserted;
    const std::size_t from = offset(text, fake_at(*range, "start"));
    const std::size_t to = std::max(from, offset(text, fake_at(*range, "end")));
    return text.substr(0, from) + inserted + text.substr(to);
  }

  // The byte offset in `text` of a protocol position counted in the server's
  // unit; a column inside a character or past the line's end moves on to the
  // next character or the line's end.
  std::size_t offset(std::string_view text, const json::Value& position) const {
    const auto line = fake_int_at(position, "line");
    const auto character = static_cast<std::uint64_t>(fake_int_at(position, "character"));
    std::size_t start = 0;
    for (std::int64_t i = 0; i < line; ++i) {
      const auto feed = text.find('\n', start);
      if (feed == std::string_view::npos) return text.size();
      start = feed + 1;
    }
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::uint64_t count = 0;
    for (std::size_t at = start; at < end;) {
      if (count >= character) return at;
      const unicode::DecodedScalar scalar = unicode::decode_utf8(text, at);
      count += units(scalar);
      at += scalar.length;
    }
    return end;
  }

  std::uint64_t units(const unicode::DecodedScalar& scalar) const {
    switch (encoding_) {
      case FakeEncoding::Utf8:
        return scalar.length;
      case FakeEncoding::Utf16:
        return scalar.scalar > 0xFFFF ? 2 : 1;
      case FakeEncoding::Utf32:
        return 1;
    }
    return 1;
  }

  // Relative tokens: the leading word of every line, as a function, its
  // length in the server's unit.
  json::Value leading_words(std::string_view text) const {
    json::Array data;
    std::int64_t previous = 0;
    std::int64_t number = 0;
    for (std::size_t start = 0; start <= text.size(); ++number) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      std::uint64_t length = 0;
      for (std::size_t at = start; at < end;) {
        const unicode::DecodedScalar scalar = unicode::decode_utf8(text, at);
        if (!unicode::is_word_char(scalar.scalar)) break;
        length += units(scalar);
        at += scalar.length;
      }
      if (length > 0) {
        data.insert(data.end(), {json::Value(number - previous), json::Value(0),
                                 json::Value(length), json::Value(0), json::Value(0)});
        previous = number;
      }
      start = end + 1;
    }
    return json::Value(std::move(data));
  }

  void diagnose(const std::string& uri, const json::Value& version) {
    if (!flags_.has("--diagnose")) return;
    const auto point = [](int character) {
      return fake_object({{"line", 0}, {"character", character}});
    };
    const json::Value diagnostic =
        fake_object({{"range", fake_object({{"start", point(0)}, {"end", point(1)}})},
                     {"severity", 2},
                     {"message", "planted"},
                     {"source", "fake"}});
    send(fake_object({{"jsonrpc", "2.0"},
                      {"method", "textDocument/publishDiagnostics"},
                      {"params", fake_object({{"uri", uri},
                                              {"version", version},
                                              {"diagnostics", json::Array{diagnostic}}})}}));
  }

  // A child in the server's process group that outlives nothing by itself.
  static std::int64_t spawn_sleeper() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                       fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    char sleep_name[] = "sleep";
    char seconds[] = "1000";
    char* argv[] = {sleep_name, seconds, nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "sleep", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) fake_fail("could not start sleep");
    return child;
  }

  static std::string latin1(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
      const unicode::DecodedScalar scalar = unicode::decode_utf8(text, at);
      if (scalar.scalar > 0xFF) fake_fail("test/raw holds a character above U+00FF");
      bytes.push_back(static_cast<char>(scalar.scalar));
      at += scalar.length;
    }
    return bytes;
  }

  void answer(const json::Value& id, json::Value result) {
    send(fake_object({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
  }

  void send(const json::Value& message) {
    const std::string body = fake_json_text(message);
    write_out("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }

  void write_out(std::string_view bytes) {
    if (stdout_closed_) fake_fail("writing after the output was closed");
    write_all(STDOUT_FILENO, bytes);
  }

  static void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) fake_fail("could not write to descriptor " + std::to_string(fd));
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }

  void log(const json::Value& message) const {
    if (!flags_.has("--log")) return;
    std::ofstream file(flags_.get("--log"), std::ios::app | std::ios::binary);
    file << fake_json_text(message) << '\n';
  }

  FakeFlags flags_;
  std::string encoding_name_;
  std::string root_uri_;
  FakeEncoding encoding_ = FakeEncoding::Utf16;
  FakeInput input_;
  json::Array received_;
  std::map<std::string, std::string> documents_;
  bool stdout_closed_ = false;
  std::uint64_t apply_requests_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // A client that has gone away shows as a failed write, not a silent death.
  ::signal(SIGPIPE, SIG_IGN);
  return FakeServer(FakeFlags(argc, argv)).run();
}
