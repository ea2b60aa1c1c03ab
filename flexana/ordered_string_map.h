// The string-to-string map of the word-forms engine: unique keys, iterated in insertion order
// so that every output built from it is deterministic.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Ondrix {

class OrderedStringMap {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };
  using const_iterator = std::list<Entry>::const_iterator;

  OrderedStringMap() = default;
  OrderedStringMap(const OrderedStringMap& other) { *this = other; }
  OrderedStringMap& operator=(const OrderedStringMap& other) {
    if (this == &other) return *this;
    Clear();
    for (const Entry& entry : other) Set(entry.key, entry.value);
    return *this;
  }
  // List nodes do not move, so the index's views into them stay valid.
  OrderedStringMap(OrderedStringMap&& other) noexcept
      : entries_(std::move(other.entries_)), index_(std::move(other.index_)) {
    other.Clear();
  }
  OrderedStringMap& operator=(OrderedStringMap&& other) noexcept {
    if (this == &other) return *this;
    entries_.swap(other.entries_);
    index_.swap(other.index_);
    other.Clear();
    return *this;
  }

  // Adds the key at the end, or gives an existing key the new value in its place.
  // Cost: O(|key|) on average.
  void Set(std::string_view key, std::string_view value) { Put(key, value); }
  // The same, taking over the key's text.
  void Set(std::string&& key, std::string_view value) { Put(std::move(key), value); }
  void Set(const char* key, std::string_view value) { Put(std::string_view(key), value); }

  // True when the key was there. Cost: O(|key|) on average.
  bool Erase(std::string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    const auto entry = found->second;
    index_.erase(found);
    entries_.erase(entry);
    return true;
  }

  // The value of the key, or null.
  const std::string* Find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->value;
  }
  bool Contains(std::string_view key) const { return index_.contains(key); }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() noexcept {
    index_.clear();
    entries_.clear();
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  template <typename Key>
  void Put(Key&& key, std::string_view value) {
    if (const auto found = index_.find(std::string_view(key)); found != index_.end()) {
      found->second->value.assign(value);
      return;
    }
    entries_.push_back(Entry{std::string(std::forward<Key>(key)), std::string(value)});
    const auto last = std::prev(entries_.end());
    try {
      index_.emplace(std::string_view(last->key), last);
    } catch (...) {
      entries_.pop_back();
      throw;
    }
  }

  std::list<Entry> entries_;
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

}  // namespace Ondrix
