/*
 * Turns a JSON document of scripted input into a list of events and feeds them to the input queue
 * as they fall due. Load and Parse lead to ParseChecked, which checks each event in turn, inside
 * scopes that record which key or index is being read. Afterwards QueueDue is called with the
 * current frame and clock, and hands over what is due. It relies on one flag per event, kept
 * parallel to the list, and on an index below which everything has been queued.
 */
#include "engine/core/InputTimeline.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/Screen.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

using json = nlohmann::json;

InputTimeline InputTimeline::Load(const std::filesystem::path& file) {
    return Parse(ContentJson::Read(file, file.string()), file.string());
}

namespace {

float Coordinate(const json& e, const char* key, SerializeContext& ctx) {
    SerializeContext::Scope s(ctx, key);
    // The scope is opened first, so a failure is reported under this key. A missing key is shown
    // as JSON null, through the default given to value().
    if (!e.contains(key) || !e[key].is_number())
        ctx.FailExpected("a pixel coordinate", e.value(key, json()));
    float v = 0;
    ValueCodec<float>::Read(v, e[key], ctx);
    return v;
}

// A whole number in [0, max]; checked on the JSON value, before any conversion could wrap it.
std::int64_t Count(const json& v, std::int64_t max, const char* what, SerializeContext& ctx) {
    // A number written as 10.0 is a floating-point value in JSON and is refused here. With a max
    // of 2147483647, 4294967296 is refused too, where a plain conversion to int would have turned
    // it into 0.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(max)) ||
        v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > max)
        ctx.FailExpected(what, v);
    return v.get<std::int64_t>();
}

}  // namespace

InputTimeline InputTimeline::Parse(const json& doc, const std::string& name) {
    SerializeContext ctx(name);
    // Depth is checked here as well as on the way in from a file, since a caller can pass a
    // document it built itself.
    ContentJson::CheckDepth(doc, name);
    return ctx.Guard([&] { return ParseChecked(doc, ctx); });
}

InputTimeline InputTimeline::ParseChecked(const json& doc, SerializeContext& ctx) {
    // Only "events" is looked at, and other keys are ignored. An empty list is accepted and gives
    // a timeline that is finished from the start.
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        ctx.FailExpected("a timeline {\"events\": [...]}", doc);
    InputTimeline timeline;
    SerializeContext::Scope events(ctx, "events");
    const json& list = doc["events"];
    for (size_t i = 0; i < list.size(); ++i) {
        SerializeContext::Scope item(ctx, i);
        const json& e = list[i];
        if (!e.is_object()) ctx.FailExpected("an event object", e);
        Timed t;
        t.order = i;
        // When both keys are given, "frame" wins and "t" is not even checked. A timed event keeps
        // frame at -1, which is how QueueDue tells the two kinds apart.
        if (e.contains("frame")) {
            SerializeContext::Scope s(ctx, "frame");
            t.frame = int(Count(e["frame"], std::numeric_limits<int>::max(),
                                "a frame number from 0 to 2147483647", ctx));
        } else if (e.contains("t")) {
            SerializeContext::Scope s(ctx, "t");
            // The comparisons are negated so that NaN, for which both are false, is refused as
            // well.
            if (!e["t"].is_number() || !(e["t"].get<double>() >= 0) ||
                !(e["t"].get<double>() <= kMaxSeconds))
                ctx.FailExpected("seconds from 0 to 1e9", e["t"]);
            t.time = e["t"].get<double>();
        } else {
            ctx.Fail("an event needs a \"frame\" or a \"t\"");
        }
        // Tested before value() below, which would throw the JSON library's own type error for a
        // type that is not a string.
        if (e.contains("type") && !e["type"].is_string()) {
            SerializeContext::Scope s(ctx, "type");
            ctx.FailExpected("an event type name", e["type"]);
        }
        const std::string type = e.value("type", "");
        using T = InputEvent::Type;
        InputEvent& ev = t.event;
        if (type == "pointer_down" || type == "pointer_move" || type == "pointer_up") {
            ev.type = type == "pointer_down"   ? T::PointerDown
                      : type == "pointer_move" ? T::PointerMove
                                               : T::PointerUp;
            // The position stays counted from the top here; QueueDue flips it. If both coordinates
            // are bad, either may be reported, as C++ leaves the order of evaluating arguments
            // open.
            ev.position = Vector2(Coordinate(e, "x", ctx), Coordinate(e, "y", ctx));
            if (e.contains("id")) {
                SerializeContext::Scope s(ctx, "id");
                // Negative ids are reserved: -1 is how the joystick says "no finger", and a
                // timeline must not be able to forge it.
                ev.pointerId = int(Count(e["id"], std::numeric_limits<int>::max(),
                                         "a pointer id of 0 (the mouse) or more (negative ids "
                                         "are reserved)",
                                         ctx));
            }
        } else if (type == "key_down" || type == "key_up") {
            ev.type = type == "key_down" ? T::KeyDown : T::KeyUp;
            SerializeContext::Scope s(ctx, "key");
            // A missing key, a value that is not a string and an unknown name all end as nullopt,
            // so one message covers them. Reading *key further down depends on FailExpected not
            // returning.
            auto key = e.contains("key") && e["key"].is_string()
                           ? KeyFromName(e["key"].get<std::string>())
                           : std::nullopt;
            if (!key)
                ctx.FailExpected("a key name such as \"G\" or \"LeftCtrl\"",
                                 e.value("key", json()));
            ev.key = *key;
        } else if (type == "focus") {
            ev.type = T::Focus;
            SerializeContext::Scope s(ctx, "value");
            // Only JSON true and false pass; 0 and 1 are refused.
            if (!e.contains("value") || !e["value"].is_boolean())
                ctx.FailExpected("true or false", e.value("value", json()));
            ev.focused = e["value"].get<bool>();
        } else if (type == "text") {
            ev.type = T::Text;
            SerializeContext::Scope s(ctx, "text");
            if (!e.contains("text") || !e["text"].is_string())
                ctx.FailExpected("a text", e.value("text", json()));
            ev.text = e["text"].get<std::string>();
        } else {
            SerializeContext::Scope s(ctx, "type");
            ctx.FailExpected(
                "pointer_down, pointer_move, pointer_up, key_down, key_up, text or focus",
                e.value("type", json()));
        }
        // Added only once all its checks have passed, so an index in events_ is also the event's
        // index in the document.
        timeline.events_.push_back(std::move(t));
    }
    // Frame events and timed events interleave by when they happen; the file's order breaks ties.
    timeline.queued_.assign(timeline.events_.size(), false);
    return timeline;
}

// The list is in document order, not sorted by time, so the scan can't stop at the first event
// that is not due. With events at frames 10 and 5, the call for frame 5 queues the second and
// next_ stays 0; the call for frame 10 queues the first and next_ jumps to 2. Events due in the
// same call go out in document order, whatever their times.
void InputTimeline::QueueDue(int frame, double realtime) {
    for (size_t i = next_; i < events_.size(); ++i) {
        if (queued_[i]) continue;
        const Timed& t = events_[i];
        // Both tests are "at or after", so an event whose frame or time was skipped still goes out
        // on the next call. The small margin absorbs rounding in the clock: 0.4999999995 counts as
        // having reached 0.5.
        const bool due = t.frame >= 0 ? frame >= t.frame : realtime + 1e-9 >= t.time;
        if (!due) continue;
        // A copy is changed and the stored event keeps its position from the top. At a screen
        // height of 1920, y 1600 becomes 320.
        InputEvent e = t.event;
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
            e.type == InputEvent::Type::PointerUp)
            e.position.y = float(Screen::height()) - e.position.y;
        Input::Enqueue(std::move(e));
        queued_[i] = true;
    }
    while (next_ < events_.size() && queued_[next_]) ++next_;
}

}  // namespace engine
