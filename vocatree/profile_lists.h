// Merging the readers' title lists and search replies into the profile's own, in the order of
// the profile's collation (the source language's, case and accents counting).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Vocatree {

// Orders texts by the collation of one language id; the root collation for 0 or an id outside
// the language table.
class ProfileCollation {
 public:
  explicit ProfileCollation(LCID lcid) : lcid_(lcid) {}
  // CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; never fails.
  int Compare(std::u16string_view a, std::u16string_view b) const;
  bool operator()(std::u16string_view a, std::u16string_view b) const;

 private:
  LCID lcid_;
};

// The merged title list around startsWith: up to five titles before it and those at or after
// it, each title once (the first of titles equal by collation).
// Cost: O(t log t) byte comparisons of collation sort keys for t titles added, and one key
// per title.
class TitleMerge {
 public:
  TitleMerge(LCID lcid, std::u16string_view startsWith);

  // Takes the titles of one reader's list: each ended by U+0000, up to an empty title or the
  // end of the reply.
  void AddReply(std::u16string_view reply);
  // The list for maxCount (compared as unsigned 32-bit, so -1 sets no limit): the titles each
  // followed by U+0000, or one U+0000 for an empty list. *position (when not null) receives
  // the index of the U+0000 before the first title that starts like startsWith, 0 when that
  // is the first title, -1 when none does.
  std::u16string Build(LONG maxCount, LONG* position);

 private:
  // One title added: its collation sort key and its text, as spans of the two arenas (one
  // allocation for all, instead of two per title). Equal keys are titles equal by collation.
  struct Title {
    size_t keyAt, keyLength;
    size_t textAt, textLength;  // textAt grows in the order added
  };

  std::string_view KeyView(const Title& title) const;
  std::u16string_view TextView(const Title& title) const;
  // Appends the sort key of text to keys_.
  void AppendKey(std::u16string_view text);
  bool StartsLikeQuery(std::u16string_view title) const;

  LCID lcid_;
  ProfileCollation collation_;
  std::u16string startsWith_;
  std::string keys_;
  std::u16string texts_;
  std::vector<Title> titles_;
  std::string key_;  // scratch for one key
};

// The merged search results, ordered by score and then by collation; an item equal to one
// already held in both is not added again.
// Cost: O(r log r) for r results added.
class SearchMerge {
 public:
  explicit SearchMerge(LCID lcid);

  // Takes one reader's reply: results separated by TAB, each one unit whose code value is
  // its score followed by its text; a U+0000 score unit ends the reply.
  void AddReply(std::u16string_view reply);
  size_t Size() const { return items_.size(); }
  // The text of the lowest-ordered item; null when there is none.
  const std::u16string* FirstText() const;
  // "text\tscore" per item from the highest down, separated by TAB. limit items are written;
  // 0 writes nothing and a negative limit writes every item.
  std::u16string Text(LONG limit) const;

 private:
  struct Item {
    int score;
    std::u16string text;
  };
  struct ItemOrder {
    ProfileCollation collation;
    bool operator()(const Item& a, const Item& b) const;
  };

  std::set<Item, ItemOrder> items_;
};

}  // namespace Vocatree
