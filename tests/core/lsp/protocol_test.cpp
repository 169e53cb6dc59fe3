#include "core/lsp/protocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::protocol {
namespace {

using fixtures::parsed;

// Feeds the bytes and collects messages until the reader needs more or fails.
struct Outcome {
  std::vector<json::Value> messages;
  std::optional<std::string> error;
};

Outcome feed(FrameReader& reader, std::string_view bytes) {
  reader.append(bytes);
  Outcome outcome;
  while (true) {
    auto next = reader.next_message();
    if (!next) {
      outcome.error = next.error().to_string();
      return outcome;
    }
    if (!*next) return outcome;
    outcome.messages.push_back(std::move(**next));
  }
}

TEST(FrameReader, TakesOneMessageAndLeavesAnEmptyBuffer) {
  FrameReader reader;
  const auto outcome = feed(reader, "Content-Length: 2\r\n\r\n{}");
  ASSERT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.messages[0], parsed("{}"));
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReader, ByteByByteYieldsNothingUntilTheLastByte) {
  const std::string body = "{\"a\":\"\xC3\xBC\"}";
  const std::string bytes =
      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body + "x";
  FrameReader reader;
  for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
    const auto outcome = feed(reader, bytes.substr(i, 1));
    EXPECT_TRUE(outcome.messages.empty()) << i;
    EXPECT_FALSE(outcome.error) << i;
  }
  const auto outcome = feed(reader, bytes.substr(bytes.size() - 2, 1));
  ASSERT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.messages[0], parsed("{\"a\":\"\xC3\xBC\"}"));
  EXPECT_EQ(reader.buffered(), 0u);
  // A split header followed by the next message's start.
  EXPECT_TRUE(feed(reader, "Content-Len").messages.empty());
  EXPECT_EQ(reader.buffered(), 11u);
}

TEST(FrameReader, TwoMessagesInOneAppendComeOutInOrder) {
  FrameReader reader;
  const auto outcome = feed(reader, "Content-Length: 1\r\n\r\n1Content-Length: 1\r\n\r\n2");
  ASSERT_EQ(outcome.messages.size(), 2u);
  EXPECT_EQ(outcome.messages[0], json::Value(1));
  EXPECT_EQ(outcome.messages[1], json::Value(2));
  EXPECT_FALSE(reader.next_message().value());
}

TEST(FrameReader, HeaderNamesAndValuesAreReadLeniently) {
  for (const std::string header :
       {"content-length: 2", "CONTENT-LENGTH:2", " Content-Length : +2 ",
        "Content-Type: application/json\r\nContent-Length: 2",
        "Content-Length: 2\r\nContent-Type: x", "Content-Length: 9\r\nContent-Length: 2"}) {
    FrameReader reader;
    const auto outcome = feed(reader, header + "\r\n\r\n{}");
    EXPECT_FALSE(outcome.error) << header;
    EXPECT_EQ(outcome.messages.size(), 1u) << header;
  }
}

TEST(FrameReader, BadHeadersGiveTheLineInTheError) {
  struct Case {
    std::string header;
    std::string error;
  };
  const std::string long_line = "Content-Length: " + std::string(100, '7');
  const std::vector<Case> cases = {
      {"Bogus", "not a message header: Bogus"},
      {"Content-Length: -1", "not a message header: Content-Length: -1"},
      {"Content-Length: 1 2", "not a message header: Content-Length: 1 2"},
      {"Content-Length:", "not a message header: Content-Length:"},
      {"Content-Length: +", "not a message header: Content-Length: +"},
      {"Content-Length: 123456789012345678901",
       "not a message header: Content-Length: 123456789012345678901"},
      {long_line, "not a message header: " + long_line.substr(0, 80)},
      {"Content-Type: text", "not a message header: Content-Type: text"},
      {"", "not a message header: "},
      {"Bad\xFF", "not a message header: Bad\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    FrameReader reader;
    const auto outcome = feed(reader, c.header + "\r\n\r\n{}");
    EXPECT_EQ(outcome.error, c.error) << c.header;
    EXPECT_TRUE(outcome.messages.empty());
    // A header error leaves the reader as it was: asking again fails again.
    EXPECT_FALSE(reader.next_message().has_value());
  }
}

TEST(FrameReader, BytesBetweenMessagesBreakTheNextHeader) {
  FrameReader reader;
  const auto outcome = feed(reader, "Content-Length: 2\r\n\r\n{}\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.error, "not a message header: ");
}

TEST(FrameReader, HeaderWithoutTerminatorIsRefusedPast8192Bytes) {
  FrameReader reader;
  EXPECT_FALSE(feed(reader, std::string(8192, 'a')).error);
  EXPECT_EQ(feed(reader, "a").error, "not a message header: no end of the header");
}

TEST(FrameReader, BodyLengthLimit) {
  FrameReader accepted;
  const auto outcome = feed(accepted, "Content-Length: 67108864\r\n\r\n{");
  EXPECT_FALSE(outcome.error);
  EXPECT_TRUE(outcome.messages.empty());
  FrameReader refused;
  EXPECT_EQ(feed(refused, "Content-Length: 67108865\r\n\r\n{").error,
            "a message of 67108865 bytes is too large");
}

TEST(FrameReader, BodiesThatAreNotJsonAreConsumedAndRefused) {
  for (const std::string body : {"", "{", "{} x", "\"\xFF\""}) {
    FrameReader reader;
    const auto outcome =
        feed(reader, "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    ASSERT_TRUE(outcome.error) << body;
    EXPECT_TRUE(outcome.error->starts_with("a message is not JSON: ")) << *outcome.error;
    EXPECT_EQ(reader.buffered(), 0u);
  }
}

TEST(Encode, WritesKeysInByteOrderAndCountsBytes) {
  json::Object object;
  object.add("method", "exit");
  object.add("jsonrpc", "2.0");
  const auto framed = encode(json::Value(std::move(object)));
  ASSERT_TRUE(framed);
  EXPECT_EQ(*framed, "Content-Length: 33\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}");
  EXPECT_EQ(framed->size(), 55u);

  json::Object nested;
  nested.add("z", json::Value(json::Array{json::Value(json::Object())}));
  nested.add("b", "\xC3\xBC");
  nested.add("a", 1);
  const auto text = encode(json::Value(std::move(nested)));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Content-Length: 25\r\n\r\n{\"a\":1,\"b\":\"\xC3\xBC\",\"z\":[{}]}");
}

TEST(Encode, RoundTripsThroughTheReader) {
  const auto value = parsed(R"({"id":10,"params":{"text":"a\nb","n":-3.5,"ok":true}})");
  FrameReader reader;
  const auto outcome = feed(reader, *encode(value));
  ASSERT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.messages[0], value);
}

}  // namespace
}  // namespace vem::core::lsp::protocol
