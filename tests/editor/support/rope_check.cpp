#include "editor/support/rope_check.h"

#include <fmt/format.h>

#include "core/unicode/utf8.h"
#include "editor/text/rope_node.h"
#include "editor/text/utf8.h"

namespace vem::editor::text {
namespace {

using namespace detail;

// Checks a subtree and returns its sizes; writes the first fault into `fault`.
TextInfo walk(const Node* node, bool is_root, std::string& fault) {
  if (!fault.empty()) return {};
  if (node->refs.load() == 0) fault = "node with zero references";
  if (node->height == 0) {
    const Leaf& leaf = as_leaf(node);
    if (leaf.len > kLeafCap) fault = fmt::format("leaf of {} bytes", leaf.len);
    if (!is_root && leaf.len < kLeafMin)
      fault = fmt::format("underfull leaf of {} bytes", leaf.len);
    if (leaf.len == 0) fault = "empty leaf";
    if (leaf.len > 0 && !utf8::is_lead(static_cast<unsigned char>(leaf.data[0])))
      fault = "chunk starts inside a char";
    if (!core::unicode::is_valid_utf8(leaf.text())) fault = "chunk is not well-formed UTF-8";
    return measure(leaf.text());
  }
  const Inner& in = as_inner(node);
  if (in.count > kMaxChildren) fault = fmt::format("inner node with {} children", in.count);
  if (!is_root && in.count < kMinChildren)
    fault = fmt::format("underfull inner node with {} children", in.count);
  if (is_root && in.count < 2) fault = "root with a single child";
  TextInfo total;
  for (std::size_t i = 0; i < in.count; ++i) {
    const Node* c = in.child[i].get();
    if (c == nullptr) {
      fault = "missing child";
      return {};
    }
    if (c->height + 1 != in.height) fault = "child at the wrong height";
    const TextInfo got = walk(c, false, fault);
    if (!(got == in.info[i]))
      fault = fmt::format("child sizes {}/{}/{}/{} recorded as {}/{}/{}/{}", got.bytes, got.chars,
                          got.lines, got.utf16, in.info[i].bytes, in.info[i].chars,
                          in.info[i].lines, in.info[i].utf16);
    total += got;
  }
  for (std::size_t i = in.count; i < kMaxChildren; ++i)
    if (in.child[i]) fault = "child beyond the count";
  return total;
}

}  // namespace

std::string RopeTestAccess::problems(const Rope& rope) {
  std::string fault;
  if (!rope.root_) {
    if (!(rope.info_ == TextInfo{})) fault = "empty rope with non-zero sizes";
    return fault;
  }
  const TextInfo got = walk(rope.root_.get(), true, fault);
  if (fault.empty() && !(got == rope.info_)) fault = "rope sizes differ from its tree";
  return fault;
}

std::size_t RopeTestAccess::height(const Rope& rope) {
  return rope.root_ ? rope.root_->height : 0;
}

}  // namespace vem::editor::text
