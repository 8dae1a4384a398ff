/*
 * Resolves a status to its text once and gives that same text to the event log and the engine's
 * log, so both records of an event agree. The counter goes up before either write.
 */
#include "sdk/analytics/Brelvox.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/platform/Log.h"

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        // Undefined and numbers cast into the enum from outside its range both end here.
        default:
            return "Undefined";
    }
}

Brelvox& Brelvox::Instance() {
    static Brelvox instance;
    return instance;
}

void Brelvox::TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                                    int score) {
    ++eventsSent_;
    const std::string_view name = ToString(status);
    engine::EventLog::Write(
        "progression", {{"status", name}, {"level", std::string(progression)}, {"score", score}});
    engine::Log::Info("Brelvox: progression {} level {} score {}", name, progression, score);
}
