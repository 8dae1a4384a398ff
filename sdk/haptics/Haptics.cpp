/*
 * Both patterns pass through one private method that checks the switch first, so the count and the
 * event log cover the same plays.
 */
#include "sdk/haptics/Haptics.h"

#include <string>

#include "engine/core/EventLog.h"
#include "sdk/haptics/SdlRumble.h"

bool Haptics::hapticsEnabled = false;

namespace {
int played = 0;
}

void Haptics::PlaySuccess() {
    Play("success", 0.5f, 120);
}

void Haptics::PlayFailure() {
    Play("failure", 1.0f, 400);
}

int Haptics::playedCount() {
    return played;
}

void Haptics::Play(std::string_view pattern, float strength, int milliseconds) {
    if (!hapticsEnabled) return;
    ++played;
    engine::EventLog::Write("haptic", {{"pattern", std::string(pattern)}});
    // The result is dropped: a pattern counts as played even if nothing rumbled.
    SdlRumble::Rumble(strength, milliseconds);
}
