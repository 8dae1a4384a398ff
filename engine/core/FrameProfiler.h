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
    };

    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    /// Adds one call of `nanoseconds` to the account of `who`.
    static void Charge(const std::type_info& who, std::int64_t nanoseconds);
    static const std::vector<Account>& accounts() { return accounts_; }
    /// Zeroes every account.
    static void Clear();

private:
    static inline bool enabled_ = false;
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
        start_ = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (!who_) return;
        const std::int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count();
        FrameProfiler::Charge(*who_, elapsed - inner_);
        current_ = outer_;
        if (outer_) outer_->inner_ += elapsed;
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    static inline ProfileScope* current_ = nullptr;
    const std::type_info* who_;
    ProfileScope* outer_ = nullptr;
    std::int64_t inner_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
