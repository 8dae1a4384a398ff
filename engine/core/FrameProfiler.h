#pragma once
// FrameProfiler: where the frames' time goes, by who spent it. Each engine system's phases are
// charged to the system's type; each behaviour's callbacks (FixedUpdate, Start, Update,
// LateUpdate) and the routines it owns are charged to the behaviour's type. Accounts add up across
// frames until Clear.
//
//     FrameProfiler::SetEnabled(true);
//     engine.RunFrames(600);
//     for (const auto& a : FrameProfiler::accounts())
//         fmt::print("{}: {} ns in {} calls\n", a.who->name(), a.nanoseconds, a.calls);
//
// Off by default: then each call site costs one test of a flag, and nothing is measured. On, each
// charged call reads the monotonic clock twice, which itself costs a little: measure totals with
// the profiler off and the split with it on. Accounts are made on a type's first charge and kept
// (Clear zeroes them), so a steady frame allocates nothing. Main thread only.

#include <chrono>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

class FrameProfiler {
public:
    struct Account {
        const std::type_info* who = nullptr;
        std::int64_t nanoseconds = 0;
        std::int64_t calls = 0;
        /// Heap allocations made in the calls, when an allocation counter is installed.
        std::int64_t allocations = 0;
    };

    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    /// Adds one call of `nanoseconds` (and `allocations`) to the account of `who`.
    static void Charge(const std::type_info& who, std::int64_t nanoseconds,
                       std::int64_t allocations = 0);
    /// A count of the process's heap allocations so far (a benchmark's operator new counts them);
    /// with one installed, accounts say who allocated as well. Null uninstalls it.
    using AllocationCount = std::uint64_t (*)();
    static void SetAllocationCounter(AllocationCount counter) { allocationCount_ = counter; }
    static std::uint64_t Allocations() { return allocationCount_ ? allocationCount_() : 0; }
    static const std::vector<Account>& accounts() { return accounts_; }
    /// Zeroes every account.
    static void Clear();

private:
    static inline bool enabled_ = false;
    static inline AllocationCount allocationCount_ = nullptr;
    static inline std::vector<Account> accounts_;
};

/// Charges the time from construction to destruction to `who`, when the profiler is on. Scopes
/// nest (a routine started inside an Update runs at once): an inner scope's time is its own and
/// is taken off the outer one's, so the accounts add up to the time measured.
class ProfileScope {
public:
    explicit ProfileScope(const std::type_info& who)
        : who_(FrameProfiler::enabled() ? &who : nullptr) {
        if (!who_) return;
        outer_ = current_;
        current_ = this;
        allocationsAtStart_ = FrameProfiler::Allocations();
        start_ = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (!who_) return;
        const std::int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count();
        const auto made = std::int64_t(FrameProfiler::Allocations() - allocationsAtStart_);
        FrameProfiler::Charge(*who_, elapsed - inner_, made - innerAllocations_);
        current_ = outer_;
        if (outer_) {
            outer_->inner_ += elapsed;
            outer_->innerAllocations_ += made;
        }
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    static inline ProfileScope* current_ = nullptr;
    const std::type_info* who_;
    ProfileScope* outer_ = nullptr;
    std::int64_t inner_ = 0;
    std::int64_t innerAllocations_ = 0;
    std::uint64_t allocationsAtStart_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
