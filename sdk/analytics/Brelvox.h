#pragma once
// Brelvox: the publisher's analytics SDK, reached through its process-wide instance. This stand-in
// sends nothing anywhere: each progression event is written to the event log (type "progression",
// with "status", "level" and "score") and to the engine's log, so that play-testing tools and a
// developer reading the log see exactly what the real SDK would have been told.
//
//     Brelvox::Instance().TrackProgressionEvent(ProgressionStatus::Start, "3", 0);

#include <string_view>

#include "sdk/analytics/ProgressionStatus.h"

class Brelvox {
public:
    static Brelvox& Instance();

    /// One progression event: its status, the first progression text (the level) and the score.
    void TrackProgressionEvent(ProgressionStatus status, std::string_view progression, int score);

    /// Events sent since the process started (for tests and the console).
    int eventsSent() const { return eventsSent_; }

private:
    Brelvox() = default;
    int eventsSent_ = 0;
};
