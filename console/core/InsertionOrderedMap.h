#pragma once
// InsertionOrderedMap: a map that iterates in the order in which its keys were first inserted;
// replacing a value keeps its place. The console lists groups and items in registration order.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OrvoGames::OrvoConsole::Core {

template <class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    /// The value under `key`, inserted at the end (default-made) when missing.
    V& operator[](const std::string& key) {
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (added) entries_.emplace_back(key, V{});
        return entries_[it->second].second;
    }
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    /// The value under `key`; std::out_of_range when missing.
    const V& at(const std::string& key) const { return entries_[index_.at(key)].second; }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace OrvoGames::OrvoConsole::Core
