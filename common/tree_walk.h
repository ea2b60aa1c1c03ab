// Document order over a tree without recursion: a dictionary entry may nest as deep as its
// parser let it, deeper than a call stack should go. For any node type that links parent,
// children and next, as libxml2's xmlNode does.
#pragma once

#include <cstddef>
#include <type_traits>

namespace Ondrix {

// The node after node in document order among root's descendants: its first child when descend
// (else its children are passed over), or the next node after it and its ancestors below root;
// null when none is left. *depth goes one up into children and one down for each level left.
template <typename Node>
Node* NextInDocumentOrder(Node* node, const std::type_identity_t<Node>* root, bool descend,
                          size_t* depth) {
  if (descend && node->children) {
    ++*depth;
    return node->children;
  }
  while (node != root && !node->next) {
    node = node->parent;
    --*depth;
  }
  return node == root ? nullptr : node->next;
}

}  // namespace Ondrix
