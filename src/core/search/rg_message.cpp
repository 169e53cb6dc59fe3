#include "core/search/rg_message.h"

#include <array>

#include <sodium.h>

#include "core/search/json_events.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::rg {
namespace {

// One key of a record as read: whether it came at all, twice, or with a
// value of the wrong type. Which of these matter depends on the kind of the
// message, which may only be known after its "data".
struct Slot {
  bool present = false;
  bool repeated = false;
  bool bad = false;
  bool usable() const { return !repeated && !bad; }
  // A required key: present and well formed.
  bool required() const { return present && usable(); }
};

struct TextSlot : Slot {
  Slot text_slot;
  Slot bytes_slot;
  Data value;
  bool usable_text() const { return required() && text_slot.usable() && bytes_slot.usable(); }
};

struct NumberSlot : Slot {
  std::optional<std::uint64_t> value;
};

struct SubmatchesSlot : Slot {
  std::vector<Submatch> items;
};

// Reads the events of one message line. Only the keys the search uses are
// kept; everything else is walked over unread.
class MessageReader : public JsonEvents {
 public:
  bool null() override { return scalar(Kind::Null, nullptr, {}); }
  bool boolean(bool) override { return scalar(Kind::Other, nullptr, {}); }
  bool number_unsigned(std::uint64_t value) override { return scalar(Kind::Unsigned, &value, {}); }
  bool number_other() override { return scalar(Kind::Other, nullptr, {}); }
  bool string(std::string_view value) override { return scalar(Kind::String, nullptr, value); }

  bool start_object() override {
    Frame frame = kSkipFrame;
    if (stack_.empty()) {
      frame.where = Where::Top;
    } else {
      switch (slot_here()) {
        case Target::Data:
          data_object_ = true;
          frame.where = Where::Data;
          break;
        case Target::Path:
          frame.where = Where::PathText;
          break;
        case Target::Lines:
          frame.where = Where::LinesText;
          break;
        case Target::SubmatchItem:
          submatches_.items.emplace_back();
          frame.where = Where::Submatch;
          break;
        default:
          mark_bad_here();
          frame.where = Where::Skip;
          break;
      }
    }
    stack_.push_back(frame);
    return true;
  }

  bool key(std::string_view key) override {
    Frame& frame = stack_.back();
    frame.key = Target::None;
    const auto seen = [&](Slot& slot, Target target) {
      if (slot.present) slot.repeated = true;
      slot.present = true;
      frame.key = target;
    };
    switch (frame.where) {
      case Where::Top:
        if (key == "type") {
          if (type_seen_) return false;
          type_seen_ = true;
          frame.key = Target::Type;
        } else if (key == "data") {
          if (data_seen_) return false;
          data_seen_ = true;
          frame.key = Target::Data;
        }
        break;
      case Where::Data:
        if (key == "path") seen(path_, Target::Path);
        if (key == "lines") seen(lines_, Target::Lines);
        if (key == "line_number") seen(line_number_, Target::LineNumber);
        if (key == "submatches") seen(submatches_, Target::Submatches);
        if (key == "binary_offset") seen(binary_offset_, Target::BinaryOffset);
        break;
      case Where::PathText:
      case Where::LinesText: {
        TextSlot& text = frame.where == Where::PathText ? path_ : lines_;
        if (key == "text") seen(text.text_slot, Target::Text);
        if (key == "bytes") seen(text.bytes_slot, Target::Bytes);
        break;
      }
      case Where::Submatch: {
        Frame& items = stack_[stack_.size() - 2];
        if (key == "start") {
          if (items.start_seen) submatches_.bad = true;
          items.start_seen = true;
          frame.key = Target::Start;
        } else if (key == "end") {
          if (items.end_seen) submatches_.bad = true;
          items.end_seen = true;
          frame.key = Target::End;
        }
        break;
      }
      default:
        break;
    }
    return true;
  }

  bool end_object() override {
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (frame.where == Where::Submatch) {
      Frame& items = stack_.back();
      if (!items.start_seen || !items.end_seen) submatches_.bad = true;
      items.start_seen = false;
      items.end_seen = false;
    }
    return true;
  }

  bool start_array() override {
    Frame frame = kSkipFrame;
    if (stack_.empty()) return false;  // a message is an object
    if (slot_here() == Target::Submatches) {
      frame.where = Where::Submatches;
      submatches_.items.clear();
    } else {
      mark_bad_here();
      frame.where = Where::Skip;
    }
    stack_.push_back(frame);
    return true;
  }

  bool end_array() override {
    stack_.pop_back();
    return true;
  }

  // The message of a line read whole, or none when it cannot be used.
  std::optional<Message> message() {
    if (!type_) return std::nullopt;
    if (*type_ == "context") return Message(Context{});
    if (*type_ == "summary") return Message(Summary{});
    if (!data_object_) return std::nullopt;
    if (*type_ == "begin") {
      if (!path_.usable_text()) return std::nullopt;
      return Message(BeginData{std::move(path_.value)});
    }
    if (*type_ == "match") {
      if (!path_.usable_text() || !lines_.usable_text() || !line_number_.usable() ||
          !submatches_.required()) {
        return std::nullopt;
      }
      return Message(MatchData{std::move(path_.value), std::move(lines_.value), line_number_.value,
                               std::move(submatches_.items)});
    }
    if (*type_ == "end") {
      if (!path_.usable_text() || !binary_offset_.usable()) return std::nullopt;
      return Message(EndData{std::move(path_.value), binary_offset_.value});
    }
    return std::nullopt;
  }

 private:
  enum class Where { Top, Data, PathText, LinesText, Submatches, Submatch, Skip };
  enum class Target {
    None,
    Type,
    Data,
    Path,
    Lines,
    LineNumber,
    Submatches,
    SubmatchItem,
    BinaryOffset,
    Text,
    Bytes,
    Start,
    End,
  };
  enum class Kind { Null, Unsigned, String, Other };

  // Trivial, so that the room for frames costs nothing to make.
  struct Frame {
    Where where;
    Target key;
    bool start_seen;  // in the submatch being read (kept on the array's frame)
    bool end_seen;
  };
  static constexpr Frame kSkipFrame{Where::Skip, Target::None, false, false};

  // What the value that comes next is for.
  Target slot_here() const {
    const Frame& frame = stack_.back();
    if (frame.where == Where::Submatches) return Target::SubmatchItem;
    if (frame.where == Where::Skip) return Target::None;
    return frame.key;
  }

  Slot* slot_of(Target target) {
    const Where where = stack_.back().where;
    TextSlot* text = where == Where::PathText ? &path_ : &lines_;
    switch (target) {
      case Target::Path:
        return &path_;
      case Target::Lines:
        return &lines_;
      case Target::LineNumber:
        return &line_number_;
      case Target::Submatches:
      case Target::SubmatchItem:
      case Target::Start:
      case Target::End:
        return &submatches_;
      case Target::BinaryOffset:
        return &binary_offset_;
      case Target::Text:
        return &text->text_slot;
      case Target::Bytes:
        return &text->bytes_slot;
      case Target::Data:
        return &data_slot_;
      default:
        return nullptr;
    }
  }

  void mark_bad_here() {
    if (Slot* slot = slot_of(slot_here())) slot->bad = true;
  }

  bool scalar(Kind kind, const std::uint64_t* number, std::string_view text) {
    if (stack_.empty()) return false;  // a message is an object
    const Target target = slot_here();
    const Where where = stack_.back().where;
    switch (target) {
      case Target::Type:
        if (kind == Kind::String) type_ = std::string(text);
        break;
      case Target::LineNumber:
      case Target::BinaryOffset: {
        NumberSlot& slot = target == Target::LineNumber ? line_number_ : binary_offset_;
        if (kind == Kind::Unsigned) {
          slot.value = *number;
        } else if (kind == Kind::Null) {
          slot.value.reset();
        } else {
          slot.bad = true;
        }
        break;
      }
      case Target::Text:
      case Target::Bytes: {
        TextSlot& slot = where == Where::PathText ? path_ : lines_;
        std::optional<std::string>& value =
            target == Target::Text ? slot.value.text : slot.value.bytes;
        if (kind == Kind::String) {
          value = std::string(text);
        } else if (kind == Kind::Null) {
          value.reset();
        } else {
          (target == Target::Text ? slot.text_slot : slot.bytes_slot).bad = true;
        }
        break;
      }
      case Target::Start:
      case Target::End:
        if (kind == Kind::Unsigned) {
          Submatch& item = submatches_.items.back();
          (target == Target::Start ? item.start : item.end) = *number;
        } else {
          submatches_.bad = true;
        }
        break;
      default:
        mark_bad_here();
        break;
    }
    return true;
  }

  // The objects and arrays being read, innermost last; the JSON reader
  // nests no deeper than its limit, so the room is fixed.
  class Frames {
   public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    Frame& back() { return frames_[size_ - 1]; }
    const Frame& back() const { return frames_[size_ - 1]; }
    Frame& operator[](std::size_t index) { return frames_[index]; }
    void push_back(const Frame& frame) { frames_[size_++] = frame; }
    void pop_back() { --size_; }

   private:
    std::array<Frame, kJsonEventsMaxDepth> frames_;
    std::size_t size_ = 0;
  };
  Frames stack_;
  bool type_seen_ = false;
  bool data_seen_ = false;
  bool data_object_ = false;
  std::optional<std::string> type_;
  Slot data_slot_;
  TextSlot path_;
  TextSlot lines_;
  NumberSlot line_number_;
  SubmatchesSlot submatches_;
  NumberSlot binary_offset_;
};

std::optional<std::string> decode_base64(const std::string& text) {
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  // Without an end pointer the decoder insists on the whole input, and the
  // original variant on canonical padding and clear trailing bits.
  const int status =
      sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  if (status != 0) return std::nullopt;
  out.resize(length);
  return out;
}

}  // namespace

std::optional<Data::Decoded> Data::decode() const {
  if (text) return Decoded{*text, true};
  if (!bytes) return std::nullopt;
  auto decoded = decode_base64(*bytes);
  if (!decoded) return std::nullopt;
  const bool exact = unicode::is_valid_utf8(*decoded);
  return Decoded{std::move(*decoded), exact};
}

std::optional<Message> parse_message(std::string_view line) {
  MessageReader reader;
  if (!read_json_events(line, reader)) return std::nullopt;
  return reader.message();
}

}  // namespace vem::core::search::rg
