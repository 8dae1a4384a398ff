#pragma once
// LevelBot: plays the level in the loaded scene through the on-screen joystick, as a player would,
// and tells how it ended. It acts between two frames, as a player's thumb does: Step reads what the
// last frame left and queues touches, which the next frame's input phase takes up. Its thinking is
// therefore no part of any frame, which keeps the game's frame costs its own.
//
// Two players:
//   - Planner: reads the level (its navigation mesh, the vents, each victim's cone, turn and
//     route), marks the floor each victim sees now or will see shortly, and walks a path on the
//     mesh to the victim it can reach most cheaply without crossing any of that floor, coming at
//     it from outside its cone. When no victim can be reached so, it waits where it is unseen (or
//     steps out of sight) until an opening comes. Paths may go through vents.
//   - Naive: walks straight at the nearest living victim — the measure of a level that is too
//     easy.
//
// The outcome: won (every victim dead), lost (a victim saw the player) or neither within
// kTimeLimit seconds of play; the seconds from the level's start, the kills and the vent passages.
// It is also written to the events log, in the frame it is decided, as "bot_outcome" {won,
// seconds, kills, vents}.
//
//     crewfall::bot::LevelBot bot(crewfall::bot::LevelBot::Kind::Planner);
//     while (!bot.outcome().finished) {
//         bot.Step();
//         engine.Tick();
//     }

#include <functional>
#include <vector>

#include "bot/JoystickHand.h"
#include "bot/SightMap.h"
#include "bot/WalkGrid.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

class PlayerController;
class Victim;

namespace crewfall::bot {

struct BotOutcome {
    bool finished = false;
    bool won = false;
    double seconds = 0;
    int kills = 0;
    int vents = 0;
};

class LevelBot {
public:
    enum class Kind { Planner, Naive };
    /// Seconds of play after which a level neither won nor lost counts as not won.
    static constexpr double kTimeLimit = 240.0;

    explicit LevelBot(Kind kind);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    /// Looks at the level and moves the thumb; call once before each frame.
    void Step();

    const BotOutcome& outcome() const { return outcome_; }
    Kind kind() const { return kind_; }

private:
    struct Target {
        engine::Ref<Victim> victim;
        float lastYaw = 0;
        float turnSign = 1;  // which way a turning victim turned last
        bool seenYaw = false;
    };

    bool Begin();
    void Observe();
    engine::Vector2 NaiveStick();
    engine::Vector2 PlannerStick();
    void Replan();
    /// Plans a path to a kill spot of the victim cheapest to reach; false when there is none.
    bool PlanKill(int start, const std::function<float(int)>& cost);
    void AddWatchers(Target& t);
    engine::Vector3 PlayerPosition() const;

    Kind kind_;
    BotOutcome outcome_;
    bool begun_ = false;
    double startTime_ = 0;
    bool inVent_ = false;
    /// Game time before which no vent is planned through: just out of one, going straight back
    /// in is how a plan that changes its mind would shuttle between two vents.
    double ventsFreeAt_ = 0;
    /// Where and when the last victim died: those who heard it turn to look there.
    engine::Vector3 lastKill_;
    double lastKillTime_ = -1e9;
    engine::Ref<PlayerController> player_;
    std::vector<Target> targets_;
    JoystickHand hand_;
    WalkGrid grid_;
    SightMap sight_;
    std::vector<int> path_;
    std::vector<int> scratch_;
    int framesToReplan_ = 0;
    int target_ = -1;
};

}  // namespace crewfall::bot
