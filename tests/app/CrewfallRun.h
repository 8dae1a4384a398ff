#pragma once
// Shared by the tests that play the game from outside: runs the crewfall executable with the given
// flags (its output is shown when it fails) and reads the events log it wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app_test {

/// Runs `crewfall <flags>`; a non-zero exit fails the test with the program's output.
inline void RunCrewfall(const std::string& flags) {
    FILE* pipe = popen((std::string(CREWFALL_EXE) + " " + flags + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

/// The path of an input timeline among the tests' fixtures.
inline std::string Fixture(const std::string& name) {
    return std::string(CREWFALL_TEST_FIXTURES) + "/" + name;
}

/// Every line of an events log, in order.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

inline std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& events,
                                          const std::string& type) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e["type"] == type) out.push_back(e);
    return out;
}

}  // namespace app_test
