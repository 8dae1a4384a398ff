#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace crewfall {

namespace {

std::string Value(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
        throw UsageError(args[i] + " needs a value");
    return args[++i];
}

template <class Int>
Int ParseInt(const std::string& flag, const std::string& text, Int min) {
    Int v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min)
        throw UsageError(flag + " expects a whole number of at least " + std::to_string(min) +
                         ", got \"" + text + "\"");
    return v;
}

double ParsePositive(const std::string& flag, const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v) && v > 0) return v;
    } catch (const std::exception&) {
    }
    throw UsageError(flag + " expects a positive number, got \"" + text + "\"");
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless")
            c.headless = true;
        else if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--frames")
            c.frames = ParseInt<int>(a, Value(args, i), 0);
        else if (a == "--seconds")
            c.seconds = ParsePositive(a, Value(args, i));
        else if (a == "--fixed-dt") {
            // The step is optional: "--fixed-dt" alone means 1/60 s per frame.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                c.fixedDt = float(ParsePositive(a, args[++i]));
            else
                c.fixedDt = 1.0f / 60.0f;
        } else if (a == "--seed")
            c.seed = ParseInt<std::uint32_t>(a, Value(args, i), 0);
        else if (a == "--data-dir")
            c.dataDir = Value(args, i);
        else if (a == "--content")
            c.contentDir = Value(args, i);
        else if (a == "--snapshot")
            c.snapshotFile = Value(args, i);
        else if (a == "--events")
            c.eventsFile = Value(args, i);
        else if (a == "--scene")
            c.scene = ParseInt<int>(a, Value(args, i), 0);
        else
            throw UsageError("unknown flag \"" + a + "\" (see --help)");
    }
    if (c.frames && c.seconds) throw UsageError("give --frames or --seconds, not both");
    return c;
}

const char* CommandLine::Usage() {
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
           "  --snapshot FILE     write the scene hierarchy as JSON at exit\n"
           "  --events FILE       write one JSON line per game event\n"
           "  --help              this text\n";
}

}  // namespace crewfall
