#pragma once
// Haptics: the haptics plugin. Two patterns — success and failure — and the plugin's own on-switch,
// which silences both while off. Every pattern played is recorded in the event log (type "haptic",
// with "pattern": "success" or "failure"). On a phone the pattern drives the vibration motor; on
// desktop it rumbles the first game controller SDL finds (when a window's SDL is running) and
// otherwise is only recorded.

#include <string_view>

class Haptics {
public:
    /// The plugin's switch: while false no pattern plays (and none is recorded). Off until the
    /// game reads the player's setting.
    static bool hapticsEnabled;

    /// A short double pulse: the level is won.
    static void PlaySuccess();
    /// One long, strong buzz: the level is lost.
    static void PlayFailure();

    /// Patterns played since the process started.
    static int playedCount();

private:
    static void Play(std::string_view pattern, float strength, int milliseconds);
};
