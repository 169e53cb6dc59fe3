#pragma once

// The text container of every document: a persistent B-tree of UTF-8 chunks.
//
// Each inner node keeps, per child, the child's size in bytes, chars (Unicode
// scalar values), line breaks ("\n" only; a "\r" is an ordinary char) and
// UTF-16 units, so that conversions between these units, line lookups and
// edits cost O(log n). Nodes are immutable once shared: copying a Rope shares
// the whole tree in constant time, and such a copy can be read on another
// thread while the original goes on changing. An edit changes nodes in place
// only while this rope is their sole owner and copies the path otherwise.
//
// All positions are clamped to the text, so no argument makes an operation
// fail. A line is its text up to and including its "\n"; the last line has no
// "\n", and an empty text has one empty line.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vem::editor::text {

namespace detail {

// Sizes of a stretch of text in every unit the rope indexes.
struct TextInfo {
  std::size_t bytes = 0;
  std::size_t chars = 0;
  std::size_t lines = 0;  // number of "\n"
  std::size_t utf16 = 0;

  TextInfo& operator+=(const TextInfo& o) {
    bytes += o.bytes;
    chars += o.chars;
    lines += o.lines;
    utf16 += o.utf16;
    return *this;
  }
  TextInfo& operator-=(const TextInfo& o) {
    bytes -= o.bytes;
    chars -= o.chars;
    lines -= o.lines;
    utf16 -= o.utf16;
    return *this;
  }
  friend TextInfo operator+(TextInfo a, const TextInfo& b) { return a += b; }
  friend TextInfo operator-(TextInfo a, const TextInfo& b) { return a -= b; }
  friend bool operator==(const TextInfo&, const TextInfo&) = default;
};

struct Node {
  mutable std::atomic<std::uint32_t> refs{1};
  std::uint8_t height = 0;  // 0 for a leaf
};

void destroy(const Node* node) noexcept;

// Counted reference to a node; the count is atomic so that snapshots may be
// dropped on any thread.
class NodeRef {
 public:
  NodeRef() noexcept = default;
  static NodeRef adopt(Node* node) noexcept {
    NodeRef r;
    r.node_ = node;
    return r;
  }
  NodeRef(const NodeRef& o) noexcept : node_(o.node_) {
    if (node_) node_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  NodeRef(NodeRef&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  NodeRef& operator=(NodeRef o) noexcept {
    std::swap(node_, o.node_);
    return *this;
  }
  ~NodeRef() { reset(); }

  void reset() noexcept {
    Node* n = std::exchange(node_, nullptr);
    if (n && n->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(n);
  }
  Node* get() const noexcept { return node_; }
  Node* operator->() const noexcept { return node_; }
  explicit operator bool() const noexcept { return node_ != nullptr; }

 private:
  Node* node_ = nullptr;
};

// The way down to the chunk of the last small edit, so that the edits that
// follow in that chunk (typing at one cursor) go there without a descent.
// It points into the tree without holding it: it is trusted only while the
// tree keeps the shape it had when the path was taken and the rope alone
// owns every node on it.
struct EditPath {
  static constexpr std::size_t kMaxDepth = 12;
  Node* nodes[kMaxDepth] = {};         // the root first, the chunk's leaf last
  std::uint8_t index[kMaxDepth] = {};  // the child taken in each inner node
  std::size_t depth = 0;               // of the leaf
  std::size_t char_start = 0;          // chars before the chunk
  bool valid = false;
};

}  // namespace detail

// A position among the rope's chunks. It reads the tree without holding it:
// it is valid until the rope it came from changes or goes away.
class ChunkCursor {
 public:
  // The current chunk; empty only for an empty rope.
  std::string_view chunk() const { return chunk_; }
  std::size_t byte_start() const { return byte_start_; }
  std::size_t char_start() const { return char_start_; }
  // Steps to the following (preceding) chunk; false, without moving, at the
  // last (first) one.
  bool next();
  bool prev();

 private:
  friend class Rope;
  static constexpr std::size_t kMaxDepth = 48;
  struct Frame {
    const detail::Node* node;
    std::uint8_t index;
  };
  void enter(const detail::Node* node, bool leftmost);
  void set_leaf(const detail::Node* leaf, std::size_t chars);

  Frame path_[kMaxDepth];
  std::size_t depth_ = 0;
  std::string_view chunk_;
  std::size_t chunk_chars_ = 0;
  std::size_t byte_start_ = 0;
  std::size_t char_start_ = 0;
};

// Walks the rope char by char in either direction from a position, with the
// same validity as ChunkCursor.
class CharCursor {
 public:
  // The char index between the chars that prev() and next() would return.
  std::size_t pos() const { return pos_; }
  std::optional<char32_t> next();
  std::optional<char32_t> prev();

 private:
  friend class Rope;
  ChunkCursor chunks_;
  std::size_t offset_ = 0;  // bytes into the current chunk
  std::size_t pos_ = 0;
};

class Rope {
 public:
  Rope() noexcept = default;
  // Ill-formed UTF-8 in a text given to the rope becomes U+FFFD.
  explicit Rope(std::string_view text);
  // A copy shares the tree and starts without an edit path; the original's
  // path now leads through shared nodes, so its next edit descends and
  // copies them.
  Rope(const Rope& o) noexcept : root_(o.root_), info_(o.info_) {}
  Rope& operator=(const Rope& o) noexcept {
    root_ = o.root_;
    info_ = o.info_;
    path_.valid = false;
    return *this;
  }
  Rope(Rope&& o) noexcept : root_(std::move(o.root_)), info_(std::exchange(o.info_, {})) {
    o.path_.valid = false;
  }
  Rope& operator=(Rope&& o) noexcept {
    root_ = std::move(o.root_);
    info_ = std::exchange(o.info_, {});
    path_.valid = false;
    o.path_.valid = false;
    return *this;
  }

  std::size_t len_bytes() const { return info_.bytes; }
  std::size_t len_chars() const { return info_.chars; }
  std::size_t len_utf16() const { return info_.utf16; }
  // Number of "\n" plus one.
  std::size_t len_lines() const { return info_.lines + 1; }

  std::size_t char_to_byte(std::size_t char_index) const;
  // The number of chars that start before the byte offset.
  std::size_t byte_to_char(std::size_t byte) const;
  std::size_t char_to_line(std::size_t char_index) const;
  std::size_t byte_to_line(std::size_t byte) const;
  // Start of the line; the text's end for a line at or past len_lines().
  std::size_t line_to_char(std::size_t line) const;
  std::size_t line_to_byte(std::size_t line) const;
  std::size_t char_to_utf16(std::size_t char_index) const;
  // The char that holds the UTF-16 unit: an offset inside a surrogate pair
  // gives the char of that pair.
  std::size_t utf16_to_char(std::size_t unit) const;

  // The char at the index; nothing at or past the end.
  std::optional<char32_t> char_at(std::size_t char_index) const;
  // Text of the chars [start, end).
  std::string substr(std::size_t start, std::size_t end) const;
  std::string to_string() const;
  // A rope of the chars [start, end) that shares this one's storage.
  Rope slice(std::size_t start, std::size_t end) const;

  void insert(std::size_t char_index, std::string_view text);
  // Removes the chars [start, end).
  void remove(std::size_t start, std::size_t end);

  // The chunk that holds the byte (the last chunk for the text's end).
  ChunkCursor chunk_at_byte(std::size_t byte) const;
  CharCursor chars_at(std::size_t char_index) const;

  // Range over every chunk in order: for (std::string_view c : rope.chunks()).
  class Chunks {
   public:
    class iterator {
     public:
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      std::string_view operator*() const { return cursor_.chunk(); }
      iterator& operator++() {
        done_ = !cursor_.next();
        return *this;
      }
      void operator++(int) { ++*this; }
      bool operator==(std::default_sentinel_t) const { return done_; }

     private:
      friend class Chunks;
      ChunkCursor cursor_;
      bool done_ = true;
    };
    iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

   private:
    friend class Rope;
    const Rope* rope_ = nullptr;
  };
  Chunks chunks() const {
    Chunks c;
    c.rope_ = this;
    return c;
  }

 private:
  friend struct RopeTestAccess;
  ChunkCursor cursor_by_char(std::size_t char_index, std::size_t& local_byte) const;
  // The edits made along path_ alone; false, with nothing changed, when the
  // path is not valid, does not reach the chars, or the chunk would have to
  // split or join a neighbour.
  bool insert_on_path(std::size_t char_index, std::string_view text,
                      const detail::TextInfo& text_info);
  bool remove_on_path(std::size_t start, std::size_t end);
  // Whether path_ holds a whole path that this rope alone owns.
  bool path_owned() const;

  detail::NodeRef root_;  // null for the empty text
  detail::TextInfo info_;
  detail::EditPath path_;
};

}  // namespace vem::editor::text
