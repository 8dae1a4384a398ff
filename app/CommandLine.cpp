/*
 * Turns the argument strings into a CommandLine in one pass from left to right. Each flag is
 * looked up in a table, and the entry's store function converts its value through the parsing
 * helpers and writes it to the result. Checks that involve two flags wait until the pass is over,
 * so they do not depend on the order in which the flags were typed. A flag given twice keeps its
 * last value. Bad input throws UsageError, and the half-filled result is dropped with it.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace crewfall {

namespace {

template <class Int>
Int ParseInt(const std::string& flag, const std::string& text, Int min) {
    Int v{};
    // from_chars skips no leading spaces, takes no plus sign and reports overflow through ec. For
    // an unsigned Int it does not take a minus sign either, so "-1" fails as a seed instead of
    // wrapping round.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Comparing end with the end of the text refuses leftovers: "12x" parses as 12 but stops one
    // character early.
    if (ec != std::errc() || end != text.data() + text.size() || v < min)
        throw UsageError(flag + " expects a whole number of at least " + std::to_string(min) +
                         ", got \"" + text + "\"");
    return v;
}

double ParsePositive(const std::string& flag, const std::string& text) {
    // stod throws when there is no number or it is out of range. Both are swallowed here so that
    // they end in the same UsageError as a value that fails the test below.
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "5s" would pass as 5 without the
        // length test. It also accepts "inf" and "nan", which isfinite turns away.
        if (used == text.size() && std::isfinite(v) && v > 0) return v;
    } catch (const std::exception&) {
    }
    throw UsageError(flag + " expects a positive number, got \"" + text + "\"");
}

// The step is kept as a float: a value positive as a double may still be 0 or infinite as one.
float ParsePositiveFloat(const std::string& flag, const std::string& text) {
    const double v = ParsePositive(flag, text);
    // Converting a double beyond float's range is undefined, hence the clamp first. The clamp also
    // hides the excess, so the next test looks at v again: 1e39 is refused there through v, and
    // 1e-50 because f has become 0.
    const float f = float(std::min(v, double(std::numeric_limits<float>::max())));
    if (!(f > 0) || v > double(std::numeric_limits<float>::max()))
        throw UsageError(flag + " expects a step a float can hold (above 0, below 3.4e38), got \"" +
                         text + "\"");
    return f;
}

// An empty value would quietly mean the default, which is not what whoever typed the flag wanted.
const std::string& NotEmpty(const std::string& flag, const std::string& text, const char* what) {
    if (text.empty()) throw UsageError(flag + " expects " + what + ", got an empty value");
    // This hands back the caller's own string by reference; the table entries copy it at once.
    return text;
}

}  // namespace

namespace {

// "WxH", each side 1..8192 pixels.
void ParseSize(const std::string& flag, const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw UsageError(flag + " expects WxH, such as 540x960, got \"" + text + "\"");
    // The split is at the first x, so "540x960x2" leaves "960x2" for the height, which ParseInt
    // refuses, as it does the empty side of "x960". The minimum of 1 keeps 0 free to mean that no
    // size was given.
    width = ParseInt<int>(flag, text.substr(0, x), 1);
    height = ParseInt<int>(flag, text.substr(x + 1), 1);
    if (width > 8192 || height > 8192)
        throw UsageError(flag + " allows at most 8192 pixels a side");
}

// One entry per flag: its name, whether it takes a value, and how it stores it.
enum class Takes { Nothing, Value, OptionalValue };
struct Flag {
    const char* name;
    Takes takes;
    // A plain function pointer, so the lambdas in the table must capture nothing. The value is
    // empty when an optional one was left out.
    void (*store)(CommandLine& c, const std::string& flag, const std::string& value);
};

// Names are matched whole. The help text is not built from this table, so a new flag needs an
// entry here and a line in Usage().
const Flag kFlags[] = {
    {"--headless", Takes::Nothing, [](CommandLine& c, auto&, auto&) { c.headless = true; }},
    {"--help", Takes::Nothing, [](CommandLine& c, auto&, auto&) { c.help = true; }},
    {"-h", Takes::Nothing, [](CommandLine& c, auto&, auto&) { c.help = true; }},
    {"--frames", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.frames = ParseInt<int>(f, v, 0); }},
    {"--seconds", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.seconds = ParsePositive(f, v); }},
    // The step is optional: "--fixed-dt" alone means 1/60 s per frame.
    {"--fixed-dt", Takes::OptionalValue,
     [](CommandLine& c, auto& f, auto& v) {
         c.fixedDt = v.empty() ? 1.0f / 60.0f : ParsePositiveFloat(f, v);
     }},
    {"--seed", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.seed = ParseInt<std::uint32_t>(f, v, 0); }},
    {"--data-dir", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.dataDir = NotEmpty(f, v, "a folder"); }},
    {"--content", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.contentDir = NotEmpty(f, v, "a folder"); }},
    {"--snapshot", Takes::Value, [](CommandLine& c, auto&, auto& v) { c.snapshotFile = v; }},
    {"--events", Takes::Value, [](CommandLine& c, auto&, auto& v) { c.eventsFile = v; }},
    {"--input", Takes::Value, [](CommandLine& c, auto&, auto& v) { c.inputFile = v; }},
    {"--screenshot", Takes::Value, [](CommandLine& c, auto&, auto& v) { c.screenshotFile = v; }},
    {"--size", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { ParseSize(f, v, c.width, c.height); }},
    {"--scene", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.scene = ParseInt<int>(f, v, 0); }},
    {"--level", Takes::Value,
     [](CommandLine& c, auto& f, auto& v) { c.level = ParseInt<int>(f, v, 1); }},
    // The player is optional: "--bot" alone is the planner.
    {"--bot", Takes::OptionalValue,
     [](CommandLine& c, auto& f, auto& v) {
         if (!v.empty() && v != "planner" && v != "naive")
             throw UsageError(f + " expects planner or naive, got \"" + v + "\"");
         // A bare flag must store a name, because an empty bot means no bot to the code that reads
         // it.
         c.bot = v.empty() ? "planner" : v;
     }},
};

bool IsValue(const std::vector<std::string>& args, size_t i) {
    // Only two dashes mark the next flag, so in "--frames -5" the -5 counts as a value and
    // ParseInt reports it.
    return i < args.size() && args[i].rfind("--", 0) != 0;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (name == f.name) flag = &f;
        if (!flag) throw UsageError("unknown flag \"" + name + "\" (see --help)");
        std::string value;
        // Taking the value moves i past it, so the loop does not read it as a flag. The reference
        // in name still points at the flag itself.
        if (flag->takes != Takes::Nothing && IsValue(args, i + 1))
            value = args[++i];
        else if (flag->takes == Takes::Value)
            throw UsageError(name + " needs a value");
        flag->store(c, name, value);
    }
    // These test presence, not value: "--frames 0 --seconds 2" is refused too.
    if (c.frames && c.seconds) throw UsageError("give --frames or --seconds, not both");
    if (c.seconds) {
        // The run counts frames in an int: the seconds must not ask for more.
        const double step = c.fixedDt.value_or(1.0f / 60.0f);
        // At the default step the limit is about 35.8 million seconds. Staying below it lets the
        // later rounding up to whole frames still fit an int.
        if (*c.seconds / step >= double(std::numeric_limits<int>::max()))
            throw UsageError("--seconds " + std::to_string(*c.seconds) +
                             " asks for more frames than a run can count (at most " +
                             std::to_string(std::numeric_limits<int>::max()) + ")");
    }
    if (!c.bot.empty() && !c.inputFile.empty())
        throw UsageError("give --bot or --input, not both: the bot plays the joystick itself");
    return c;
}

const char* CommandLine::Usage() {
    // The defaults in this text are typed by hand and must change together with the code that
    // applies them.
    return "usage: crewfall [flags]\n"
           "  --headless          run without a window (fixed time step)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of frame time\n"
           "  --fixed-dt [DT]     advance every frame by DT seconds (default 1/60)\n"
           "  --seed N            seed of the random generator (default 0)\n"
           "  --data-dir DIR      folder of the persistent store (default: the user's data "
           "folder)\n"
           "  --content DIR       content folder (default: the build's content folder)\n"
           "  --scene N           first scene by build index (default 0)\n"
           "  --level N           play level N (1 is the first, as the HUD counts)\n"
           "  --bot [KIND]        a bot plays through the joystick until the level is won or\n"
           "                      lost, then prints the outcome as one JSON line; KIND is\n"
           "                      planner (default) or naive (straight at the nearest victim);\n"
           "                      without --data-dir it plays on a fresh store of its own\n"
           "  --snapshot FILE     write the scene hierarchy as JSON at exit\n"
           "  --events FILE       write one JSON line per game event\n"
           "  --input FILE        play a timeline of pointer, key and focus events\n"
           "  --screenshot FILE   render offscreen and write the last frame as PNG\n"
           "  --size WxH          screen size in pixels (window 540x960, offscreen 1080x1920)\n"
           "  --help              this text\n";
}

}  // namespace crewfall
