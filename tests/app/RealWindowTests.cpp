// The game in a real X window, played with a real mouse: Xvfb is the screen, SDL's x11 driver
// opens the window, xdotool presses and drags on the joystick's touch area, and the snapshot the
// game writes as it closes tells where the impostor went. This is the path a player's input takes
// (X events, SDL, the engine's input queue, the UI, the joystick), which no input timeline covers.
// Machines without Xvfb or xdotool skip it and say why.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process with extra environment variables; its output goes to `log`.
class Process {
public:
    Process(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& log) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e; ++e) env.push_back(*e);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) { kill(pid_, signal); }
    // The exit status, or -1 if it did not end in time (it is then killed).
    int Wait(std::chrono::seconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Xvfb picks a free display and writes its number down a pipe once it accepts clients.
std::string StartXvfb(std::unique_ptr<Process>& server, const std::string& log) {
    int ends[2];
    if (pipe(ends) != 0) return "";
    server = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                                 "720x1100x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, log);
    close(ends[1]);
    std::string number;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(ends[0]);
    return number.empty() ? "" : ":" + number;
}

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

nlohmann::json PlayerIn(const std::filesystem::path& snapshot) {
    const nlohmann::json s = nlohmann::json::parse(engine::test::ReadBytes(snapshot));
    for (const auto& o : s["objects"])
        if (o["path"] == "Player") return o;
    ADD_FAILURE() << "no Player in " << snapshot;
    return {{"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}};
}

}  // namespace

TEST(RealWindow, DraggingTheJoystickWithAMouseWalksTheImpostor) {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed; the real-window test needs Xvfb and "
                         << "xdotool (scripts/setup.sh installs both)";
    }
    engine::test::TempFolder dir;
    const std::string log = (dir.path() / "log.txt").string();
    std::unique_ptr<Process> xvfb;
    const std::string display = StartXvfb(xvfb, log);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start:\n" << engine::test::ReadBytes(log);

    // Scene 0 in a 540x960 window on the real clock; it runs until it is told to close.
    const auto snapshot = dir.path() / "s.json";
    const auto events = dir.path() / "e.jsonl";
    Process game({CREWFALL_EXE, "--snapshot", snapshot.string(), "--events", events.string(),
                  "--data-dir", (dir.path() / "data").string()},
                 {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, log);
    ASSERT_TRUE(game.started());

    const std::string xdotool = "DISPLAY=" + display + " timeout 60 xdotool ";
    const std::string window =
        Output(xdotool + "search --sync --onlyvisible --name '^Crewfall$' 2>/dev/null | head -n1");
    ASSERT_FALSE(window.empty()) << "no Crewfall window appeared:\n"
                                 << engine::test::ReadBytes(log);
    // The finger lands once the level is up (a loaded machine may take a while to get there).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine::test::ReadBytes(events).find("\"level_loaded\"") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the level never loaded:\n"
                                                              << engine::test::ReadBytes(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Press in the joystick's area (the lower part of the screen), drag right past the ring's
    // edge and hold for about a second, as a thumb would.
    const std::string at = "mousemove --window " + window + " ";
    const std::string drag = at + "270 800 mousedown 1 sleep 0.1 " + at + "300 800 sleep 0.05 " +
                             at + "340 800 sleep 0.05 " + at + "380 800 sleep 1 mouseup 1";
    ASSERT_EQ(std::system((xdotool + drag).c_str()), 0) << "xdotool failed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // SDL turns SIGTERM into a quit request: the game leaves its loop and writes the snapshot.
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(std::chrono::seconds(30)), 0) << engine::test::ReadBytes(log);
    EXPECT_NE(engine::test::ReadBytes(log).find("render: window"), std::string::npos)
        << "the game ran without a window:\n"
        << engine::test::ReadBytes(log);

    // Where the impostor stands once the level has started, from a short headless run.
    const auto start = dir.path() / "start.json";
    ASSERT_EQ(std::system((std::string(CREWFALL_EXE) + " --headless --frames 5 --snapshot " +
                           start.string() + " --data-dir " + (dir.path() / "start-data").string() +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    const nlohmann::json before = PlayerIn(start);
    const nlohmann::json after = PlayerIn(snapshot);
    // A second of dragging right walks it a few metres along +x (fewer if the machine is
    // so loaded that frames get long and game time is capped), turned to face +x.
    const float dx = float(after["position"][0]) - float(before["position"][0]);
    const float dz = float(after["position"][2]) - float(before["position"][2]);
    std::printf("real window on %s: the impostor walked %.2f m along +x, %.2f m along z\n",
                display.c_str(), dx, dz);
    EXPECT_GT(dx, 1.0f) << before.dump() << "\n" << after.dump();
    EXPECT_NEAR(dz, 0.0f, 0.5f) << before.dump() << "\n" << after.dump();
    EXPECT_NEAR(float(after["rotation"][1]), 90.0f, 5.0f) << after.dump();
}
