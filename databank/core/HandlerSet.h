#pragma once
// HandlerSet<Args...>: the handlers registered under one data-bank key. Each handler is held at
// most once (by Handler equality). Iteration follows the order of addition, except that a place
// freed by a removal is taken by the next handler added (the most recently freed place first); a
// set emptied by removals starts afresh. Listeners rely on this order being stable and predictable.
//
// Invoke copies the set before calling anyone, so handlers added or removed by a handler take
// effect from the next raise; the copy of up to kInlineHandlers handlers lives on the stack, so
// raising allocates nothing in the common case. A handler that throws ends the raise: the exception
// reaches the raiser and the remaining handlers are not called.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "databank/core/Handler.h"

namespace OrvoGames::Internal::DataBank {

template <class... Args>
class HandlerSet {
public:
    using HandlerType = Handler<Args...>;
    /// Raises with at most this many handlers copy them without touching the heap.
    static constexpr std::size_t kInlineHandlers = 16;

    /// Adds `handler` unless an equal one is there; false when it was. An empty handler is refused.
    bool Add(const HandlerType& handler) {
        if (handler.empty() || Find(handler) >= 0) return false;
        if (expected_ > 0) --expected_;
        if (!free_.empty()) {
            slots_[free_.back()] = handler;
            free_.pop_back();
        } else {
            slots_.push_back(handler);
        }
        ++count_;
        return true;
    }

    /// Removes the handler equal to `handler`; false when there was none.
    bool Remove(const HandlerType& handler) {
        const long index = Find(handler);
        if (index < 0) return false;
        slots_[static_cast<std::size_t>(index)] = HandlerType();
        --count_;
        if (count_ == 0) {
            slots_.clear();
            free_.clear();
            // The tables outlive scenes: copies made ahead and never placed (a level left with
            // its crew alive) must not make every later set-aside reserve more.
            expected_ = 0;
        } else {
            free_.push_back(static_cast<std::uint32_t>(index));
        }
        return true;
    }

    /// Makes room for one more handler, added later (a listener made ahead and not enabled yet),
    /// so that adding it takes nothing from the heap. Each add fills one expected place; a set
    /// emptied by removals forgets what it expected (the room stays).
    void Expect() {
        ++expected_;
        if (slots_.capacity() < slots_.size() + expected_)
            slots_.reserve(slots_.size() + expected_);
    }

    bool Contains(const HandlerType& handler) const { return Find(handler) >= 0; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    /// Calls `f(handler)` for each handler in the set's order (no copy: `f` must not change the
    /// set).
    template <class F>
    void ForEach(F&& f) const {
        for (const HandlerType& h : slots_)
            if (!h.empty()) f(h);
    }

    /// The set's handlers in order, copied: what one raise calls.
    class Snapshot {
    public:
        explicit Snapshot(const HandlerSet& set) : size_(set.count_) {
            if (size_ > kInlineHandlers) overflow_.reserve(size_);
            std::size_t i = 0;
            for (const HandlerType& h : set.slots_) {
                if (h.empty()) continue;
                if (size_ <= kInlineHandlers)
                    new (Inline() + i) HandlerType(h);
                else
                    overflow_.push_back(h);
                ++i;
            }
        }
        ~Snapshot() {
            if (size_ <= kInlineHandlers)
                for (std::size_t i = 0; i < size_; ++i) Inline()[i].~HandlerType();
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        std::size_t size() const { return size_; }
        const HandlerType& operator[](std::size_t i) const {
            return size_ <= kInlineHandlers ? Inline()[i] : overflow_[i];
        }

    private:
        HandlerType* Inline() { return std::launder(reinterpret_cast<HandlerType*>(inline_)); }
        const HandlerType* Inline() const {
            return std::launder(reinterpret_cast<const HandlerType*>(inline_));
        }

        std::size_t size_;
        alignas(HandlerType) unsigned char inline_[kInlineHandlers * sizeof(HandlerType)];
        std::vector<HandlerType> overflow_;
    };

    /// Copies the set, then calls each copied handler in order with `args`.
    void Invoke(const Args&... args) const {
        if (count_ == 0) return;
        const Snapshot snapshot(*this);
        for (std::size_t i = 0; i < snapshot.size(); ++i) snapshot[i](args...);
    }

private:
    long Find(const HandlerType& handler) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].empty() && slots_[i] == handler) return static_cast<long>(i);
        return -1;
    }

    std::vector<HandlerType> slots_;   // an empty handler marks a freed place
    std::vector<std::uint32_t> free_;  // freed places, the most recent last
    std::size_t count_ = 0;
    std::size_t expected_ = 0;  // handlers announced by Expect and not added yet
};

}  // namespace OrvoGames::Internal::DataBank
