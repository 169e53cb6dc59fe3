#pragma once

// An owned tree-sitter syntax tree.

#include <span>
#include <utility>

#include "editor/syntax/text_edit.h"

struct TSTree;

namespace vem::editor::syntax::ts {

class Tree {
 public:
  // Takes ownership of a tree the parser returned (not null).
  explicit Tree(TSTree* tree) noexcept : tree_(tree) {}
  Tree(Tree&& other) noexcept : tree_(std::exchange(other.tree_, nullptr)) {}
  Tree& operator=(Tree&& other) noexcept {
    std::swap(tree_, other.tree_);
    return *this;
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree();

  // A cheap copy that shares the tree's nodes; it can go to another thread.
  Tree copy() const;
  // Moves the tree's positions through edits already applied to its text, in
  // the order they were applied, so that the parser can reuse what is left.
  void edit(std::span<const TextEdit> edits);

  const TSTree* get() const { return tree_; }

 private:
  TSTree* tree_;
};

}  // namespace vem::editor::syntax::ts
