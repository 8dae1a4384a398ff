#pragma once
// KeyTable: a hash table of keys to values in one flat array (open addressing, linear probing),
// for the slicing kit's per-cut look-ups: cut points by edge, welded positions. Cleared between
// cuts, it keeps its array, so a worker thread that keeps its tables cuts without allocating once
// it has met its largest mesh. Keys are found by equality; nothing depends on the table's order.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class Key, class Value, class Hash>
class KeyTable {
public:
    /// Empties the table, with room for `expected` keys before it has to grow.
    void Clear(size_t expected) {
        size_t slots = 16;
        while (slots < expected * 2) slots *= 2;
        if (slots < slots_.size()) slots = slots_.size();
        slots_.assign(slots, Slot{});
        count_ = 0;
    }
    size_t size() const { return count_; }

    Value* Find(const Key& key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    /// The value of `key`, inserted as `value` when the key is new; true when it was inserted.
    std::pair<Value*, bool> TryEmplace(const Key& key, const Value& value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = value;
                ++count_;
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };
    size_t Home(const Key& key) const { return Hash{}(key) & (slots_.size() - 1); }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.used) TryEmplace(s.key, s.value);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace engine
