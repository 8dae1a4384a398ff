#pragma once
// CommandLine: the crewfall executable's flags. Parsing never exits the process: it returns the
// options or throws UsageError with a message that names the flag at fault.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace crewfall {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<float> fixedDt;  // set: every frame advances by this much
    std::uint32_t seed = 0;
    std::string dataDir;
    std::string contentDir;
    std::string snapshotFile;
    std::string eventsFile;
    std::string inputFile;
    std::string screenshotFile;
    int width = 0;  // --size; 0 leaves the back end its default
    int height = 0;
    int scene = 0;
    /// --level: the level to play, 1-based; unset plays the stored one.
    std::optional<int> level;
    /// --bot: "planner" or "naive"; empty without a bot.
    std::string bot;

    /// Parses argv[1..]; throws UsageError. Values are checked as far as the flags alone allow
    /// (the scene index is checked against the scene list once the content is known).
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace crewfall
