#include "editor/text/rope.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/unicode/utf8.h"
#include "editor/text/rope_node.h"
#include "editor/text/utf8.h"

namespace vem::editor::text {

namespace detail {

void destroy(const Node* node) noexcept {
  if (node->height == 0) {
    delete static_cast<const Leaf*>(node);
  } else {
    delete static_cast<const Inner*>(node);
  }
}

TextInfo measure(std::string_view text) {
  std::size_t chars = 0, lines = 0, astral = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    chars += (b & 0xC0) != 0x80;
    lines += b == '\n';
    astral += b >= 0xF0;
  }
  return {text.size(), chars, lines, chars + astral};
}

}  // namespace detail

namespace {

using detail::as_inner;
using detail::as_leaf;
using detail::EditPath;
using detail::Inner;
using detail::kLeafCap;
using detail::kLeafMin;
using detail::kMaxChildren;
using detail::kMinChildren;
using detail::Leaf;
using detail::measure;
using detail::Node;
using detail::NodeRef;
using detail::TextInfo;

// A whole tree, or a part split off to the right of a node (root null: none).
struct Tree {
  NodeRef root;
  TextInfo info;
};

// ASCII, the common case, is checked without decoding.
bool well_formed(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii || core::unicode::is_valid_utf8(text);
}

// ---- node access -----------------------------------------------------------

// The copies made when a node is shared, kept out of line so that the
// common case, a node this rope alone holds, stays a load and a compare on
// every level of an edit's descent.
[[gnu::noinline]] Leaf& copy_leaf(NodeRef& ref) {
  const Leaf& src = as_leaf(ref.get());
  auto* copy = new Leaf;
  copy->len = src.len;
  std::memcpy(copy->data, src.data, src.len);
  ref = NodeRef::adopt(copy);
  return *copy;
}

[[gnu::noinline]] Inner& copy_inner(NodeRef& ref) {
  const Inner& src = as_inner(ref.get());
  auto* copy = new Inner;
  copy->height = src.height;
  copy->count = src.count;
  for (std::size_t i = 0; i < src.count; ++i) {
    copy->info[i] = src.info[i];
    copy->child[i] = src.child[i];
  }
  ref = NodeRef::adopt(copy);
  return *copy;
}

inline Leaf& leaf_mut(NodeRef& ref) {
  if (ref->refs.load(std::memory_order_acquire) != 1) [[unlikely]]
    return copy_leaf(ref);
  return *static_cast<Leaf*>(ref.get());
}

inline Inner& inner_mut(NodeRef& ref) {
  if (ref->refs.load(std::memory_order_acquire) != 1) [[unlikely]]
    return copy_inner(ref);
  return *static_cast<Inner*>(ref.get());
}

NodeRef new_leaf(std::string_view text) {
  auto* leaf = new Leaf;
  leaf->len = static_cast<std::uint16_t>(text.size());
  std::memcpy(leaf->data, text.data(), text.size());
  return NodeRef::adopt(leaf);
}

bool is_ascii(const TextInfo& info) {
  return info.bytes == info.chars;
}

// Byte offset of a char inside a chunk whose sizes are `info`.
std::size_t local_byte(std::string_view chunk, const TextInfo& info, std::size_t char_index) {
  return is_ascii(info) ? char_index : utf8::byte_of_char(chunk, char_index);
}

bool underfull(const NodeRef& node, const TextInfo& info) {
  if (node->height == 0) return info.bytes < kLeafMin;
  return as_inner(node.get()).count < kMinChildren;
}

// A char boundary of buf[0, n) near its middle from which both halves fit a
// leaf; n must be at most 2 * kLeafCap - 8.
std::size_t split_point(const char* buf, std::size_t n) {
  const std::size_t lo = n > kLeafCap ? n - kLeafCap : 1;
  std::size_t m = n / 2;
  while (m > lo && !utf8::is_lead(static_cast<unsigned char>(buf[m])))
    --m;
  while (!utf8::is_lead(static_cast<unsigned char>(buf[m])))
    ++m;
  return m;
}

TextInfo sum_infos(const Inner& in) {
  TextInfo total;
  for (std::size_t i = 0; i < in.count; ++i)
    total += in.info[i];
  return total;
}

// Inserts a child at `at`. `total` already counts the new child; when the
// node overflows it keeps the first half, `total` drops the second half, and
// the second half comes back as a new sibling.
Tree insert_child(Inner& in, TextInfo& total, std::size_t at, NodeRef node, const TextInfo& info) {
  if (in.count < kMaxChildren) {
    for (std::size_t i = in.count; i > at; --i) {
      in.child[i] = std::move(in.child[i - 1]);
      in.info[i] = in.info[i - 1];
    }
    in.child[at] = std::move(node);
    in.info[at] = info;
    ++in.count;
    return {};
  }
  NodeRef kids[kMaxChildren + 1];
  TextInfo infos[kMaxChildren + 1];
  for (std::size_t i = 0, j = 0; i <= kMaxChildren; ++i) {
    if (i == at) {
      kids[i] = std::move(node);
      infos[i] = info;
    } else {
      kids[i] = std::move(in.child[j]);
      infos[i] = in.info[j];
      ++j;
    }
  }
  constexpr std::size_t keep = (kMaxChildren + 2) / 2;
  auto* right = new Inner;
  right->height = in.height;
  TextInfo right_total;
  for (std::size_t i = 0; i <= kMaxChildren; ++i) {
    if (i < keep) {
      in.child[i] = std::move(kids[i]);
      in.info[i] = infos[i];
    } else {
      right->child[i - keep] = std::move(kids[i]);
      right->info[i - keep] = infos[i];
      right_total += infos[i];
    }
  }
  in.count = keep;
  right->count = static_cast<std::uint8_t>(kMaxChildren + 1 - keep);
  total -= right_total;
  return {NodeRef::adopt(right), right_total};
}

void erase_child(Inner& in, std::size_t at) {
  for (std::size_t i = at; i + 1 < in.count; ++i) {
    in.child[i] = std::move(in.child[i + 1]);
    in.info[i] = in.info[i + 1];
  }
  --in.count;
  in.child[in.count].reset();
  in.info[in.count] = {};
}

// Joins two neighbouring nodes of one height: into `left` alone when their
// contents fit one node (then `right` becomes null), else shared about evenly.
void rebalance_pair(NodeRef& left, TextInfo& left_info, NodeRef& right, TextInfo& right_info) {
  if (left->height == 0) {
    const std::size_t ln = as_leaf(left.get()).len;
    const std::size_t rn = as_leaf(right.get()).len;
    const std::size_t n = ln + rn;
    if (n <= kLeafCap) {
      Leaf& l = leaf_mut(left);
      std::memcpy(l.data + ln, as_leaf(right.get()).data, rn);
      l.len = static_cast<std::uint16_t>(n);
      left_info += right_info;
      right.reset();
      right_info = {};
      return;
    }
    char buf[2 * kLeafCap];
    std::memcpy(buf, as_leaf(left.get()).data, ln);
    std::memcpy(buf + ln, as_leaf(right.get()).data, rn);
    const std::size_t mid = split_point(buf, n);
    Leaf& l = leaf_mut(left);
    Leaf& r = leaf_mut(right);
    std::memcpy(l.data, buf, mid);
    l.len = static_cast<std::uint16_t>(mid);
    std::memcpy(r.data, buf + mid, n - mid);
    r.len = static_cast<std::uint16_t>(n - mid);
    const TextInfo total = left_info + right_info;
    left_info = measure(l.text());
    right_info = total - left_info;
    return;
  }
  Inner& l = inner_mut(left);
  Inner& r = inner_mut(right);
  const std::size_t n = l.count + r.count;
  if (n <= kMaxChildren) {
    for (std::size_t i = 0; i < r.count; ++i) {
      l.child[l.count + i] = std::move(r.child[i]);
      l.info[l.count + i] = r.info[i];
    }
    l.count = static_cast<std::uint8_t>(n);
    left_info += right_info;
    right.reset();
    right_info = {};
    return;
  }
  const std::size_t want = (n + 1) / 2;
  if (l.count < want) {
    const std::size_t move = want - l.count;
    for (std::size_t i = 0; i < move; ++i) {
      l.child[l.count + i] = std::move(r.child[i]);
      l.info[l.count + i] = r.info[i];
    }
    for (std::size_t i = move; i < r.count; ++i) {
      r.child[i - move] = std::move(r.child[i]);
      r.info[i - move] = r.info[i];
    }
    l.count = static_cast<std::uint8_t>(want);
    r.count = static_cast<std::uint8_t>(n - want);
  } else {
    const std::size_t move = l.count - want;
    for (std::size_t i = r.count; i-- > 0;) {
      r.child[i + move] = std::move(r.child[i]);
      r.info[i + move] = r.info[i];
    }
    for (std::size_t i = 0; i < move; ++i) {
      r.child[i] = std::move(l.child[want + i]);
      r.info[i] = l.info[want + i];
    }
    l.count = static_cast<std::uint8_t>(want);
    r.count = static_cast<std::uint8_t>(n - want);
  }
  left_info = sum_infos(l);
  right_info = sum_infos(r);
}

// Mends child i after it became underfull by joining it with a neighbour.
void fix_child(Inner& in, std::size_t i) {
  if (in.count < 2) return;
  const std::size_t l = i + 1 < in.count ? i : i - 1;
  rebalance_pair(in.child[l], in.info[l], in.child[l + 1], in.info[l + 1]);
  if (!in.child[l + 1]) erase_child(in, l + 1);
}

// A root with a single child gives way to the child; an empty text has no root.
void normalize_root(Tree& t) {
  while (t.root && t.root->height > 0 && as_inner(t.root.get()).count == 1) {
    NodeRef only = as_inner(t.root.get()).child[0];
    t.root = std::move(only);
  }
  if (t.root && t.info.bytes == 0) t.root.reset();
}

Tree make_parent(Tree left, Tree right) {
  auto* p = new Inner;
  p->height = static_cast<std::uint8_t>(left.root->height + 1);
  p->count = 2;
  p->child[0] = std::move(left.root);
  p->info[0] = left.info;
  p->child[1] = std::move(right.root);
  p->info[1] = right.info;
  return {NodeRef::adopt(p), left.info + right.info};
}

// ---- building --------------------------------------------------------------

Tree build(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t n = text.size();
  const std::size_t count = (n + detail::kBuildFill - 1) / detail::kBuildFill;
  std::vector<NodeRef> nodes;
  std::vector<TextInfo> infos;
  nodes.reserve(count);
  infos.reserve(count);
  std::size_t from = 0;
  for (std::size_t j = 1; j <= count; ++j) {
    std::size_t to = j == count ? n : n / count * j + n % count * j / count;
    // Chunks hold whole chars; text here is well formed, so this moves back at
    // most three bytes.
    while (to < n && !utf8::is_lead(static_cast<unsigned char>(text[to])))
      --to;
    const std::string_view piece = text.substr(from, to - from);
    nodes.push_back(new_leaf(piece));
    infos.push_back(measure(piece));
    from = to;
  }
  std::uint8_t height = 0;
  while (nodes.size() > 1) {
    ++height;
    const std::size_t m = nodes.size();
    const std::size_t groups = (m + kMaxChildren - 1) / kMaxChildren;
    std::vector<NodeRef> up;
    std::vector<TextInfo> up_infos;
    for (std::size_t g = 0; g < groups; ++g) {
      const std::size_t a = m * g / groups, b = m * (g + 1) / groups;
      auto* in = new Inner;
      in->height = height;
      in->count = static_cast<std::uint8_t>(b - a);
      TextInfo total;
      for (std::size_t i = a; i < b; ++i) {
        in->child[i - a] = std::move(nodes[i]);
        in->info[i - a] = infos[i];
        total += infos[i];
      }
      up.push_back(NodeRef::adopt(in));
      up_infos.push_back(total);
    }
    nodes = std::move(up);
    infos = std::move(up_infos);
  }
  return {std::move(nodes[0]), infos[0]};
}

// ---- concatenation and splitting -------------------------------------------

Tree concat(Tree a, Tree b);

// Appends tree b, lower than the node, at the node's right edge.
Tree append_right(NodeRef& ref, TextInfo& info, Tree b) {
  Inner& in = inner_mut(ref);
  const std::size_t last = in.count - 1;
  info += b.info;
  if (in.height == b.root->height + 1) {
    if (underfull(b.root, b.info)) {
      rebalance_pair(in.child[last], in.info[last], b.root, b.info);
      if (!b.root) return {};
    }
    return insert_child(in, info, in.count, std::move(b.root), b.info);
  }
  Tree split = append_right(in.child[last], in.info[last], std::move(b));
  if (!split.root) return {};
  return insert_child(in, info, last + 1, std::move(split.root), split.info);
}

// Prepends tree a, lower than the node, at the node's left edge.
Tree prepend_left(NodeRef& ref, TextInfo& info, Tree a) {
  Inner& in = inner_mut(ref);
  info += a.info;
  if (in.height == a.root->height + 1) {
    if (underfull(a.root, a.info)) {
      rebalance_pair(a.root, a.info, in.child[0], in.info[0]);
      if (!in.child[0]) {
        in.child[0] = std::move(a.root);
        in.info[0] = a.info;
        return {};
      }
    }
    return insert_child(in, info, 0, std::move(a.root), a.info);
  }
  Tree split = prepend_left(in.child[0], in.info[0], std::move(a));
  if (!split.root) return {};
  return insert_child(in, info, 1, std::move(split.root), split.info);
}

Tree concat(Tree a, Tree b) {
  if (!a.root) return b;
  if (!b.root) return a;
  const std::uint8_t ha = a.root->height, hb = b.root->height;
  Tree out;
  if (ha == hb) {
    if (underfull(a.root, a.info) || underfull(b.root, b.info)) {
      rebalance_pair(a.root, a.info, b.root, b.info);
      if (!b.root) {
        normalize_root(a);
        return a;
      }
    }
    out = make_parent(std::move(a), std::move(b));
  } else if (ha > hb) {
    Tree split = append_right(a.root, a.info, std::move(b));
    out = split.root ? make_parent(std::move(a), std::move(split)) : std::move(a);
  } else {
    Tree split = prepend_left(b.root, b.info, std::move(a));
    out = split.root ? make_parent(std::move(b), std::move(split)) : std::move(b);
  }
  normalize_root(out);
  return out;
}

// The children [from, to) of a node as one tree.
Tree group(NodeRef* kids, const TextInfo* infos, std::size_t from, std::size_t to,
           std::uint8_t height) {
  if (from == to) return {};
  if (to - from == 1) return {std::move(kids[from]), infos[from]};
  auto* in = new Inner;
  in->height = height;
  in->count = static_cast<std::uint8_t>(to - from);
  TextInfo total;
  for (std::size_t i = from; i < to; ++i) {
    in->child[i - from] = std::move(kids[i]);
    in->info[i - from] = infos[i];
    total += infos[i];
  }
  return {NodeRef::adopt(in), total};
}

// Splits a tree at a char index. Shared nodes are never changed: the nodes
// along the cut are new, everything else is shared.
std::pair<Tree, Tree> split_tree(Tree t, std::size_t pos) {
  if (!t.root) return {};
  if (pos == 0) return {Tree{}, std::move(t)};
  if (pos >= t.info.chars) return {std::move(t), Tree{}};
  if (t.root->height == 0) {
    const std::string_view chunk = as_leaf(t.root.get()).text();
    const std::size_t at = local_byte(chunk, t.info, pos);
    const std::string_view l = chunk.substr(0, at), r = chunk.substr(at);
    return {Tree{new_leaf(l), measure(l)}, Tree{new_leaf(r), measure(r)}};
  }
  const Inner& in = as_inner(t.root.get());
  const std::uint8_t height = in.height;
  const std::size_t count = in.count;
  NodeRef kids[kMaxChildren];
  TextInfo infos[kMaxChildren];
  std::size_t i = 0, acc = 0;
  for (std::size_t k = 0; k < count; ++k) {
    kids[k] = in.child[k];
    infos[k] = in.info[k];
  }
  while (pos >= acc + infos[i].chars)
    acc += infos[i++].chars;
  // Let go of the node so that its children are ours alone when it was.
  t.root.reset();
  if (pos == acc) {
    Tree left = group(kids, infos, 0, i, height);
    Tree right = group(kids, infos, i, count, height);
    return {std::move(left), std::move(right)};
  }
  auto [cl, cr] = split_tree(Tree{std::move(kids[i]), infos[i]}, pos - acc);
  Tree left = concat(group(kids, infos, 0, i, height), std::move(cl));
  Tree right = concat(std::move(cr), group(kids, infos, i + 1, count, height));
  return {std::move(left), std::move(right)};
}

// ---- small edits in place --------------------------------------------------

// Notes each node of an edit's descent in `path` (when given): the node at
// `depth`, and for an inner node the child taken.
void note_step(EditPath* path, std::size_t depth, Node* node, std::size_t child) {
  if (path == nullptr) return;
  path->nodes[depth] = node;
  path->index[depth] = static_cast<std::uint8_t>(child);
  path->depth = depth;
}

// Inserts text (at most kLeafCap / 2 bytes) at a char index of the subtree.
// The descent is noted in `path`, which stays valid unless the leaf split.
Tree insert_small(NodeRef& ref, TextInfo& info, std::size_t pos, std::string_view text,
                  const TextInfo& text_info, EditPath* path, std::size_t depth) {
  if (ref->height == 0) {
    Leaf& leaf = leaf_mut(ref);
    note_step(path, depth, &leaf, 0);
    const std::size_t at = local_byte(leaf.text(), info, pos);
    if (leaf.len + text.size() <= kLeafCap) {
      std::memmove(leaf.data + at + text.size(), leaf.data + at, leaf.len - at);
      std::memcpy(leaf.data + at, text.data(), text.size());
      leaf.len = static_cast<std::uint16_t>(leaf.len + text.size());
      info += text_info;
      if (path != nullptr) path->char_start = pos;  // the caller makes it absolute
      return {};
    }
    if (path != nullptr) path->valid = false;
    char buf[2 * kLeafCap];
    const std::size_t n = leaf.len + text.size();
    std::memcpy(buf, leaf.data, at);
    std::memcpy(buf + at, text.data(), text.size());
    std::memcpy(buf + at + text.size(), leaf.data + at, leaf.len - at);
    const std::size_t mid = split_point(buf, n);
    std::memcpy(leaf.data, buf, mid);
    leaf.len = static_cast<std::uint16_t>(mid);
    const std::string_view right(buf + mid, n - mid);
    const TextInfo total = info + text_info;
    info = measure(leaf.text());
    return {new_leaf(right), total - info};
  }
  Inner& in = inner_mut(ref);
  std::size_t i = 0;
  while (i + 1 < in.count && pos > in.info[i].chars)
    pos -= in.info[i++].chars;
  note_step(path, depth, &in, i);
  Tree split = insert_small(in.child[i], in.info[i], pos, text, text_info, path, depth + 1);
  info += text_info;
  if (!split.root) return {};
  return insert_child(in, info, i + 1, std::move(split.root), split.info);
}

// Removes the chars [a, b) from the subtree when they lie within one chunk;
// nothing (and no change) when they do not. The descent is noted in `path`,
// which stays valid unless a node had to be mended.
std::optional<TextInfo> remove_small(NodeRef& ref, TextInfo& info, std::size_t a, std::size_t b,
                                     EditPath* path, std::size_t depth) {
  if (ref->height == 0) {
    if (b > info.chars) return std::nullopt;
    Leaf& leaf = leaf_mut(ref);
    note_step(path, depth, &leaf, 0);
    if (path != nullptr) path->char_start = a;  // the caller makes it absolute
    const std::string_view chunk = leaf.text();
    std::size_t ba = a, bb = b;
    if (!is_ascii(info)) {
      ba = utf8::byte_of_char(chunk, a);
      bb = ba + utf8::byte_of_char(chunk.substr(ba), b - a);
    }
    const TextInfo removed = measure(chunk.substr(ba, bb - ba));
    std::memmove(leaf.data + ba, leaf.data + bb, leaf.len - bb);
    leaf.len = static_cast<std::uint16_t>(leaf.len - (bb - ba));
    info -= removed;
    return removed;
  }
  Inner& in = inner_mut(ref);
  const std::size_t width = b - a;
  std::size_t i = 0;
  while (i + 1 < in.count && a >= in.info[i].chars)
    a -= in.info[i++].chars;
  note_step(path, depth, &in, i);
  const std::optional<TextInfo> removed =
      remove_small(in.child[i], in.info[i], a, a + width, path, depth + 1);
  if (!removed) return std::nullopt;
  info -= *removed;
  if (underfull(in.child[i], in.info[i])) {
    if (path != nullptr) path->valid = false;
    fix_child(in, i);
  }
  return removed;
}

// ---- lookups ---------------------------------------------------------------

struct Hit {
  const Node* leaf = nullptr;
  TextInfo before;  // everything left of the leaf
  TextInfo info;    // the leaf itself
};

enum class Unit { Bytes, Chars, Lines, Utf16 };

template <Unit unit>
std::size_t unit_of(const TextInfo& t) {
  if constexpr (unit == Unit::Bytes) return t.bytes;
  if constexpr (unit == Unit::Chars) return t.chars;
  if constexpr (unit == Unit::Lines) return t.lines;
  if constexpr (unit == Unit::Utf16) return t.utf16;
}

// The leaf that holds the target unit (the last leaf for the end). For lines
// the target n >= 1 asks for the leaf that holds the n-th "\n".
template <Unit unit>
Hit find(const Node* node, const TextInfo& info, std::size_t target) {
  Hit hit{node, {}, info};
  while (hit.leaf->height > 0) {
    const Inner& in = as_inner(hit.leaf);
    std::size_t i = 0;
    for (; i + 1 < in.count; ++i) {
      const std::size_t k = unit_of<unit>(in.info[i]);
      if (unit == Unit::Lines ? target <= k : target < k) break;
      target -= k;
      hit.before += in.info[i];
    }
    hit.info = in.info[i];
    hit.leaf = in.child[i].get();
  }
  return hit;
}

std::size_t count_newlines(std::string_view s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Byte offset just past the n-th "\n" (n >= 1) of the chunk, which holds
// at least n of them. Eight bytes at a time: this runs on every line lookup.
std::size_t after_newline(std::string_view chunk, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const char* p = chunk.data();
  std::size_t i = 0;
  for (; i + 8 <= chunk.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t x = w ^ (kOnes * '\n');
    // High bit of each byte that is "\n", without carries between bytes.
    const std::uint64_t hits = ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;
    // One bit per hit in the low bit of each byte, summed into the top byte.
    const auto k = static_cast<std::size_t>(((hits >> 7) * kOnes) >> 56);
    if (k >= n) break;
    n -= k;
  }
  for (;; ++i) {
    if (p[i] == '\n' && --n == 0) return i + 1;
  }
}

}  // namespace

// ---- cursors ---------------------------------------------------------------

void ChunkCursor::set_leaf(const Node* leaf, std::size_t chars) {
  chunk_ = as_leaf(leaf).text();
  chunk_chars_ = chars;
}

void ChunkCursor::enter(const Node* node, bool leftmost) {
  while (node->height > 0) {
    const Inner& in = as_inner(node);
    const auto index = static_cast<std::uint8_t>(leftmost ? 0 : in.count - 1);
    path_[depth_++] = {node, index};
    node = in.child[index].get();
  }
  const Frame& top = path_[depth_ - 1];
  set_leaf(node, as_inner(top.node).info[top.index].chars);
}

bool ChunkCursor::next() {
  std::size_t d = depth_;
  while (d > 0 && path_[d - 1].index + 1 >= as_inner(path_[d - 1].node).count)
    --d;
  if (d == 0) return false;
  byte_start_ += chunk_.size();
  char_start_ += chunk_chars_;
  depth_ = d;
  Frame& f = path_[d - 1];
  ++f.index;
  const Inner& in = as_inner(f.node);
  if (in.child[f.index]->height == 0) {
    set_leaf(in.child[f.index].get(), in.info[f.index].chars);
  } else {
    enter(in.child[f.index].get(), true);
  }
  return true;
}

bool ChunkCursor::prev() {
  std::size_t d = depth_;
  while (d > 0 && path_[d - 1].index == 0)
    --d;
  if (d == 0) return false;
  depth_ = d;
  Frame& f = path_[d - 1];
  --f.index;
  const Inner& in = as_inner(f.node);
  if (in.child[f.index]->height == 0) {
    set_leaf(in.child[f.index].get(), in.info[f.index].chars);
  } else {
    enter(in.child[f.index].get(), false);
  }
  byte_start_ -= chunk_.size();
  char_start_ -= chunk_chars_;
  return true;
}

std::optional<char32_t> CharCursor::next() {
  while (offset_ == chunks_.chunk().size()) {
    if (!chunks_.next()) return std::nullopt;
    offset_ = 0;
  }
  const std::string_view chunk = chunks_.chunk();
  const char32_t c = utf8::decode(chunk, offset_);
  offset_ += utf8::sequence_length(static_cast<unsigned char>(chunk[offset_]));
  ++pos_;
  return c;
}

std::optional<char32_t> CharCursor::prev() {
  while (offset_ == 0) {
    if (!chunks_.prev()) return std::nullopt;
    offset_ = chunks_.chunk().size();
  }
  const std::string_view chunk = chunks_.chunk();
  --offset_;
  while (offset_ > 0 && !utf8::is_lead(static_cast<unsigned char>(chunk[offset_])))
    --offset_;
  --pos_;
  return utf8::decode(chunk, offset_);
}

Rope::Chunks::iterator Rope::Chunks::begin() const {
  iterator it;
  if (rope_->root_) {
    it.cursor_ = rope_->chunk_at_byte(0);
    it.done_ = false;
  }
  return it;
}

// ---- rope ------------------------------------------------------------------

Rope::Rope(std::string_view text) {
  std::string fixed;
  if (!well_formed(text)) {
    fixed = core::unicode::to_valid_utf8(text);
    text = fixed;
  }
  Tree t = build(text);
  root_ = std::move(t.root);
  info_ = t.info;
}

std::size_t Rope::char_to_byte(std::size_t c) const {
  if (!root_) return 0;
  c = std::min(c, info_.chars);
  const Hit h = find<Unit::Chars>(root_.get(), info_, c);
  return h.before.bytes + local_byte(as_leaf(h.leaf).text(), h.info, c - h.before.chars);
}

std::size_t Rope::byte_to_char(std::size_t b) const {
  if (!root_) return 0;
  b = std::min(b, info_.bytes);
  const Hit h = find<Unit::Bytes>(root_.get(), info_, b);
  if (is_ascii(h.info)) return h.before.chars + (b - h.before.bytes);
  return h.before.chars + utf8::count_chars(as_leaf(h.leaf).text().substr(0, b - h.before.bytes));
}

std::size_t Rope::char_to_line(std::size_t c) const {
  if (!root_) return 0;
  c = std::min(c, info_.chars);
  const Hit h = find<Unit::Chars>(root_.get(), info_, c);
  const std::string_view chunk = as_leaf(h.leaf).text();
  const std::size_t at = local_byte(chunk, h.info, c - h.before.chars);
  return h.before.lines + count_newlines(chunk.substr(0, at));
}

std::size_t Rope::byte_to_line(std::size_t b) const {
  if (!root_) return 0;
  b = std::min(b, info_.bytes);
  const Hit h = find<Unit::Bytes>(root_.get(), info_, b);
  return h.before.lines + count_newlines(as_leaf(h.leaf).text().substr(0, b - h.before.bytes));
}

std::size_t Rope::line_to_char(std::size_t line) const {
  if (line == 0) return 0;
  if (line > info_.lines) return info_.chars;
  const Hit h = find<Unit::Lines>(root_.get(), info_, line);
  const std::string_view chunk = as_leaf(h.leaf).text();
  const std::size_t at = after_newline(chunk, line - h.before.lines);
  if (is_ascii(h.info)) return h.before.chars + at;
  return h.before.chars + utf8::count_chars(chunk.substr(0, at));
}

std::size_t Rope::line_to_byte(std::size_t line) const {
  if (line == 0) return 0;
  if (line > info_.lines) return info_.bytes;
  const Hit h = find<Unit::Lines>(root_.get(), info_, line);
  return h.before.bytes + after_newline(as_leaf(h.leaf).text(), line - h.before.lines);
}

std::size_t Rope::char_to_utf16(std::size_t c) const {
  if (!root_) return 0;
  c = std::min(c, info_.chars);
  const Hit h = find<Unit::Chars>(root_.get(), info_, c);
  const std::size_t local = c - h.before.chars;
  if (is_ascii(h.info)) return h.before.utf16 + local;
  const std::string_view chunk = as_leaf(h.leaf).text();
  return h.before.utf16 + measure(chunk.substr(0, utf8::byte_of_char(chunk, local))).utf16;
}

std::size_t Rope::utf16_to_char(std::size_t u) const {
  if (!root_) return 0;
  u = std::min(u, info_.utf16);
  const Hit h = find<Unit::Utf16>(root_.get(), info_, u);
  std::size_t target = u - h.before.utf16;
  if (is_ascii(h.info)) return h.before.chars + target;
  const std::string_view chunk = as_leaf(h.leaf).text();
  std::size_t units = 0, chars = 0, i = 0;
  while (i < chunk.size()) {
    const std::size_t len = utf8::sequence_length(static_cast<unsigned char>(chunk[i]));
    const std::size_t w = len == 4 ? 2 : 1;
    if (units + w > target) break;
    units += w;
    ++chars;
    i += len;
  }
  return h.before.chars + chars;
}

std::optional<char32_t> Rope::char_at(std::size_t c) const {
  if (c >= info_.chars) return std::nullopt;
  const Hit h = find<Unit::Chars>(root_.get(), info_, c);
  const std::string_view chunk = as_leaf(h.leaf).text();
  return utf8::decode(chunk, local_byte(chunk, h.info, c - h.before.chars));
}

std::string Rope::substr(std::size_t start, std::size_t end) const {
  end = std::min(end, info_.chars);
  if (start >= end) return {};
  const std::size_t b0 = char_to_byte(start), b1 = char_to_byte(end);
  std::string out;
  out.reserve(b1 - b0);
  ChunkCursor cur = chunk_at_byte(b0);
  for (;;) {
    const std::string_view chunk = cur.chunk();
    const std::size_t from = b0 > cur.byte_start() ? b0 - cur.byte_start() : 0;
    const std::size_t to = std::min(chunk.size(), b1 - cur.byte_start());
    out.append(chunk.substr(from, to - from));
    if (cur.byte_start() + chunk.size() >= b1 || !cur.next()) break;
  }
  return out;
}

std::string Rope::to_string() const {
  std::string out;
  out.reserve(info_.bytes);
  for (const std::string_view chunk : chunks())
    out.append(chunk);
  return out;
}

Rope Rope::slice(std::size_t start, std::size_t end) const {
  end = std::min(end, info_.chars);
  Rope out;
  if (start >= end) return out;
  Tree t = split_tree(Tree{root_, info_}, end).first;
  t = split_tree(std::move(t), start).second;
  out.root_ = std::move(t.root);
  out.info_ = t.info;
  return out;
}

bool Rope::path_owned() const {
  if (!path_.valid || !root_ || path_.nodes[0] != root_.get()) return false;
  for (std::size_t d = 0; d <= path_.depth; ++d) {
    if (path_.nodes[d]->refs.load(std::memory_order_acquire) != 1) return false;
  }
  return true;
}

bool Rope::insert_on_path(std::size_t c, std::string_view text, const TextInfo& text_info) {
  if (!path_owned() || c < path_.char_start) return false;
  const std::size_t depth = path_.depth;
  const TextInfo& leaf_info =
      depth == 0 ? info_ : as_inner(path_.nodes[depth - 1]).info[path_.index[depth - 1]];
  const std::size_t pos = c - path_.char_start;
  auto& leaf = *static_cast<Leaf*>(path_.nodes[depth]);
  if (pos > leaf_info.chars || leaf.len + text.size() > kLeafCap) return false;
  const std::size_t at = local_byte(leaf.text(), leaf_info, pos);
  std::memmove(leaf.data + at + text.size(), leaf.data + at, leaf.len - at);
  std::memcpy(leaf.data + at, text.data(), text.size());
  leaf.len = static_cast<std::uint16_t>(leaf.len + text.size());
  for (std::size_t d = 0; d < depth; ++d)
    static_cast<Inner*>(path_.nodes[d])->info[path_.index[d]] += text_info;
  info_ += text_info;
  return true;
}

bool Rope::remove_on_path(std::size_t a, std::size_t b) {
  if (!path_owned() || a < path_.char_start) return false;
  const std::size_t depth = path_.depth;
  const TextInfo& leaf_info =
      depth == 0 ? info_ : as_inner(path_.nodes[depth - 1]).info[path_.index[depth - 1]];
  a -= path_.char_start;
  b -= path_.char_start;
  if (b > leaf_info.chars) return false;
  auto& leaf = *static_cast<Leaf*>(path_.nodes[depth]);
  const std::string_view chunk = leaf.text();
  std::size_t ba = a, bb = b;
  if (!is_ascii(leaf_info)) {
    ba = utf8::byte_of_char(chunk, a);
    bb = ba + utf8::byte_of_char(chunk.substr(ba), b - a);
  }
  // A chunk that would fall below its minimum is joined with a neighbour,
  // which only a descent can do.
  if (leaf.len - (bb - ba) < kLeafMin) return false;
  const TextInfo removed = measure(chunk.substr(ba, bb - ba));
  std::memmove(leaf.data + ba, leaf.data + bb, leaf.len - bb);
  leaf.len = static_cast<std::uint16_t>(leaf.len - (bb - ba));
  for (std::size_t d = 0; d < depth; ++d)
    static_cast<Inner*>(path_.nodes[d])->info[path_.index[d]] -= removed;
  info_ -= removed;
  return true;
}

void Rope::insert(std::size_t c, std::string_view text) {
  if (text.empty()) return;
  std::string fixed;
  if (!well_formed(text)) {
    fixed = core::unicode::to_valid_utf8(text);
    text = fixed;
  }
  c = std::min(c, info_.chars);
  if (root_ && text.size() <= kLeafCap / 2) {
    const TextInfo text_info = measure(text);
    if (insert_on_path(c, text, text_info)) return;
    const bool noted = root_->height < EditPath::kMaxDepth;
    path_.valid = noted;
    Tree split = insert_small(root_, info_, c, text, text_info, noted ? &path_ : nullptr, 0);
    if (split.root) {
      path_.valid = false;
      Tree t = make_parent(Tree{std::move(root_), info_}, std::move(split));
      root_ = std::move(t.root);
      info_ = t.info;
    }
    path_.char_start = c - path_.char_start;
    return;
  }
  path_.valid = false;
  auto [left, right] = split_tree(Tree{std::move(root_), info_}, c);
  Tree t = concat(concat(std::move(left), build(text)), std::move(right));
  root_ = std::move(t.root);
  info_ = t.info;
}

void Rope::remove(std::size_t start, std::size_t end) {
  end = std::min(end, info_.chars);
  if (start >= end) return;
  if (remove_on_path(start, end)) return;
  const bool noted = root_->height < EditPath::kMaxDepth;
  path_.valid = noted;
  Tree t;
  if (remove_small(root_, info_, start, end, noted ? &path_ : nullptr, 0)) {
    path_.char_start = start - path_.char_start;
    t = Tree{std::move(root_), info_};
  } else {
    path_.valid = false;
    auto [left, rest] = split_tree(Tree{std::move(root_), info_}, start);
    Tree right = split_tree(std::move(rest), end - start).second;
    t = concat(std::move(left), std::move(right));
  }
  normalize_root(t);
  root_ = std::move(t.root);
  info_ = t.info;
  if (!root_) path_.valid = false;
}

ChunkCursor Rope::chunk_at_byte(std::size_t b) const {
  ChunkCursor cur;
  if (!root_) return cur;
  b = std::min(b, info_.bytes);
  const Node* node = root_.get();
  TextInfo info = info_;
  while (node->height > 0) {
    const Inner& in = as_inner(node);
    std::size_t i = 0;
    while (i + 1 < in.count && b >= in.info[i].bytes) {
      b -= in.info[i].bytes;
      cur.byte_start_ += in.info[i].bytes;
      cur.char_start_ += in.info[i].chars;
      ++i;
    }
    cur.path_[cur.depth_++] = {node, static_cast<std::uint8_t>(i)};
    info = in.info[i];
    node = in.child[i].get();
  }
  cur.set_leaf(node, info.chars);
  return cur;
}

ChunkCursor Rope::cursor_by_char(std::size_t c, std::size_t& local) const {
  ChunkCursor cur;
  local = 0;
  if (!root_) return cur;
  c = std::min(c, info_.chars);
  const Node* node = root_.get();
  TextInfo info = info_;
  while (node->height > 0) {
    const Inner& in = as_inner(node);
    std::size_t i = 0;
    while (i + 1 < in.count && c >= in.info[i].chars) {
      c -= in.info[i].chars;
      cur.byte_start_ += in.info[i].bytes;
      cur.char_start_ += in.info[i].chars;
      ++i;
    }
    cur.path_[cur.depth_++] = {node, static_cast<std::uint8_t>(i)};
    info = in.info[i];
    node = in.child[i].get();
  }
  cur.set_leaf(node, info.chars);
  local = local_byte(cur.chunk_, info, c);
  return cur;
}

CharCursor Rope::chars_at(std::size_t c) const {
  CharCursor cur;
  cur.chunks_ = cursor_by_char(c, cur.offset_);
  cur.pos_ = std::min(c, info_.chars);
  return cur;
}

}  // namespace vem::editor::text
