#pragma once
// InputTimeline: scripted input for headless runs (`--input FILE.json`), fed through the same queue
// as a window's events.
//
//     {"events": [
//         {"frame": 10, "type": "pointer_down", "x": 540, "y": 1600},
//         {"t": 0.5,    "type": "pointer_move", "x": 700, "y": 1600, "id": 0},
//         {"frame": 70, "type": "pointer_up",   "x": 700, "y": 1600},
//         {"frame": 80, "type": "key_down", "key": "G"},
//         {"frame": 90, "type": "focus", "value": false}]}
//
// Each event has `frame` (the frame it happens in, 1 being the first) or `t` (seconds of the loop's
// clock since start: it happens in the first frame that starts at or after it) and a `type`.
// Pointer positions are screen pixels from the top-left corner, as tools and screenshots count
// them; `id` tells touches apart (0, the default, is the mouse or first finger).
//
// Refused with a ContentError naming the file and the event: frames outside 0..2^31-1, times
// outside 0..1e9 seconds or not finite, coordinates beyond a float's range, negative pointer ids
// (reserved: -1 is the "no finger" marker), and documents nested too deep (see ContentJson).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace engine {

class SerializeContext;

class InputTimeline {
public:
    /// Reads a timeline file; throws ContentError naming the file, the event and what was expected.
    static InputTimeline Load(const std::filesystem::path& file);
    /// Reads a timeline document; `name` is used in error messages.
    static InputTimeline Parse(const nlohmann::json& doc, const std::string& name);

    /// Queues every event due by `frame` / `realtime` that has not been queued yet. Pointer
    /// positions are turned into bottom-left screen coordinates with the screen height at that
    /// moment.
    void QueueDue(int frame, double realtime);
    bool finished() const { return next_ >= events_.size(); }
    size_t size() const { return events_.size(); }

    /// The latest `t` a timeline may give, in seconds.
    static constexpr double kMaxSeconds = 1e9;

private:
    static InputTimeline ParseChecked(const nlohmann::json& doc, SerializeContext& ctx);

    struct Timed {
        int frame = -1;    // or
        double time = -1;  // seconds
        InputEvent event;  // position still counted from the top
        size_t order = 0;
    };
    std::vector<Timed> events_;
    std::vector<bool> queued_;
    size_t next_ = 0;
};

}  // namespace engine
