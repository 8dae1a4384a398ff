#include "bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/Ventilation.h"
#include "game/victims/DoTasksBehaviour.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/LevelTask.h"
#include "game/victims/RotateOnSelfBehaviour.h"
#include "game/victims/Victim.h"
#include "game/victims/VictimBehaviour.h"

namespace crewfall::bot {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
/// Frames between two plans (a tenth of a second at 60 frames per second).
constexpr int kReplanFrames = 6;
/// How near the victim's centre a goal cell must be: the two kill triggers then touch.
constexpr float kKillReach = 0.9f;
/// How far a flight out of sight goes at least.
constexpr float kFleeDistance = 1.0f;
/// From how near the target the player dashes straight in.
constexpr float kDashReach = 1.5f;
/// How far ahead along the path the stick points.
constexpr float kLookAhead = 0.8f;
/// Seconds of a victim's walk that its predicted cones cover.
constexpr float kWalkForesight[] = {0.4f, 0.8f, 1.2f};
/// Seconds after a kill during which those who heard it are expected to turn to the body.
constexpr double kHearingForesight = 2.0;
/// How far from the player floor that will be seen shortly is closed to its plans.
constexpr float kForesightReach = 3.0f;
/// Seconds after a vent passage before the plan may take a vent again.
constexpr double kVentRest = 4.0;
/// A working victim about to finish is treated as looking everywhere.
constexpr float kWorkEndForesight = 1.2f;

float YawOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z) * kDegrees;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

bool Alive(const engine::Ref<Victim>& v) {
    return v && !v->isDead;
}

}  // namespace

LevelBot::LevelBot(Kind kind) : kind_(kind) {}
LevelBot::~LevelBot() = default;

void LevelBot::Step() {
    if (outcome_.finished) {
        hand_.Release();
        return;
    }
    if (!begun_ && !(begun_ = Begin())) return;
    Observe();
    if (outcome_.finished || inVent_ || !player_ || !player_->canMove) {
        hand_.Release();
        return;
    }
    const Vector2 stick = kind_ == Kind::Naive ? NaiveStick() : PlannerStick();
    if (stick.sqrMagnitude() < 1e-4f)
        hand_.Release();
    else
        hand_.Steer(stick);
}

bool LevelBot::Begin() {
    auto* manager = engine::FindObjectOfType<LevelManager>();
    player_ = PlayerController::Instance;
    if (!manager || !manager->level || manager->amountVictimsLeft <= 0 || !player_) return false;
    if (!hand_.Find()) return false;
    targets_.clear();
    for (Victim* v : engine::FindObjectsOfType<Victim>())
        if (v->ID >= 0 && !v->isDead) targets_.push_back({engine::Ref<Victim>(v)});
    if (targets_.empty()) return false;

    if (kind_ == Kind::Planner) {
        const engine::NavMeshSurface* surface = manager->level->navMeshSurface.get();
        if (!surface || !surface->navMeshData()) return false;
        grid_.Build(surface->navMeshData()->bounds(), PlayerPosition().y);
        const float speed = std::max(0.5f, player_->speed);
        for (Ventilation* vent : engine::FindObjectsOfType<Ventilation>()) {
            Ventilation* partner = vent->destinationVent.get();
            if (!partner || !partner->exitPoint) continue;
            WalkGrid::Link link;
            link.ventPosition = vent->transform()->position();
            link.entry = grid_.NearestWalkable(link.ventPosition, 1.5f);
            link.exit = grid_.NearestWalkable(partner->exitPoint->position(), 1.0f);
            // Two jumps of jumpingTime each, counted as the walk they replace, and a little more
            // so that a vent is taken only when it saves real time.
            link.cost = (vent->jumpingTime + partner->jumpingTime) * speed + 2.0f;
            grid_.AddLink(link);
        }
        sight_.Reset(grid_);
    }
    startTime_ = engine::Time::timeAsDouble();
    return true;
}

Vector3 LevelBot::PlayerPosition() const {
    return player_ ? player_->transform()->position() : Vector3();
}

void LevelBot::Observe() {
    outcome_.seconds = engine::Time::timeAsDouble() - startTime_;
    int kills = 0;
    bool seen = false;
    for (const Target& t : targets_) {
        if (!t.victim || t.victim->isDead)
            ++kills;
        else if (t.victim->fieldOfView && t.victim->fieldOfView->playerIsDetected)
            seen = true;
    }
    if (kills > outcome_.kills) {
        lastKill_ = PlayerPosition();
        lastKillTime_ = engine::Time::timeAsDouble();
    }
    outcome_.kills = kills;
    // A vent passage turns the player's agent off until it lands.
    const bool inVent = player_ && player_->navMeshAgent && !player_->navMeshAgent->enabled() &&
                        !player_->gameIsOver;
    if (inVent && !inVent_) ++outcome_.vents;
    if (!inVent && inVent_) ventsFreeAt_ = engine::Time::timeAsDouble() + kVentRest;
    inVent_ = inVent;
    if (seen || !player_) {
        outcome_.finished = true;
    } else if (kills == int(targets_.size())) {
        outcome_.finished = outcome_.won = true;
    } else if (outcome_.seconds > kTimeLimit) {
        outcome_.finished = true;
    }
    if (outcome_.finished) {
        engine::EventLog::Write("bot_outcome", {{"won", outcome_.won},
                                                {"seconds", outcome_.seconds},
                                                {"kills", outcome_.kills},
                                                {"vents", outcome_.vents}});
    }
}

Vector2 LevelBot::NaiveStick() {
    const Vector3 p = PlayerPosition();
    const Victim* nearest = nullptr;
    float best = 1e30f;
    for (const Target& t : targets_) {
        if (!Alive(t.victim)) continue;
        const float d = FlatDistance(p, t.victim->transform()->position());
        if (d < best) best = d, nearest = t.victim.get();
    }
    if (!nearest) return {};
    const Vector3 to = nearest->transform()->position() - p;
    return Vector2(to.x, to.z).normalized();
}

void LevelBot::AddWatchers(Target& t) {
    Victim& v = *t.victim;
    FieldOfView* fov = v.fieldOfView.get();
    if (!fov || !fov->isActiveAndEnabled()) return;
    Watcher w;
    w.eye = fov->transform()->position();
    w.yaw = YawOf(fov->transform()->forward());
    w.radius = fov->viewRadius;
    w.angle = fov->viewAngle;
    w.obstacleMask = fov->obstacleMask;

    // Which way it is turning, from how its yaw moved since the last plan.
    if (t.seenYaw) {
        float d = std::fmod(w.yaw - t.lastYaw + 540.0f, 360.0f) - 180.0f;
        if (std::fabs(d) > 0.5f) t.turnSign = d > 0 ? 1.0f : -1.0f;
    }
    t.lastYaw = w.yaw;
    t.seenYaw = true;

    if (fov->isCurrentlySearching) {
        sight_.Add(grid_, w);
        // The drawn cone follows the neck; where it points elsewhere, keep out of it too.
        if (fov->meshTransform) {
            Watcher neck = w;
            neck.yaw = YawOf(fov->meshTransform->forward());
            if (std::fabs(std::fmod(neck.yaw - w.yaw + 540.0f, 360.0f) - 180.0f) > 5.0f)
                sight_.Add(grid_, neck);
        }
    }
    Watcher soon = w;
    soon.predicted = true;
    VictimBehaviour* behaviour = v.victimBehaviour.get();
    if (behaviour && behaviour->IsSuspicious()) {
        // Looking around: every direction within its reach.
        soon.angle = 360.0f;
        sight_.Add(grid_, soon);
        return;
    }
    if (dynamic_cast<RotateOnSelfBehaviour*>(behaviour)) {
        // The next two quarter turns: the way in is the quarter it has just looked at.
        for (float quarter : {90.0f, 180.0f}) {
            soon.yaw = w.yaw + quarter * t.turnSign;
            sight_.Add(grid_, soon);
        }
        return;
    }
    if (auto* tasks = dynamic_cast<DoTasksBehaviour*>(behaviour)) {
        // A death it heard turns it towards the body, and it walks there.
        const bool heard = engine::Time::timeAsDouble() - lastKillTime_ < kHearingForesight &&
                           FlatDistance(w.eye, lastKill_) < Victim::kHearingRadius;
        if (heard || tasks->IsLookingForBody()) {
            // Just after the death it is as good as looking there already.
            Watcher toBody = soon;
            toBody.predicted = !heard;
            const Vector3 to = Vector3(lastKill_.x - w.eye.x, 0, lastKill_.z - w.eye.z);
            toBody.yaw = YawOf(to);
            sight_.Add(grid_, toBody);
        }
        if (tasks->IsDoingTask() && !fov->isCurrentlySearching) {
            const LevelTask* task = tasks->CurrentTask();
            const float left = task ? task->GetDuration() - tasks->CurrentTaskDuration() : 0;
            if (left < kWorkEndForesight) {
                soon.angle = 360.0f;
                sight_.Add(grid_, soon);
            }
            return;
        }
        engine::NavMeshAgent* agent = v.GetComponent<engine::NavMeshAgent>();
        const bool walking = agent && agent->isActiveAndEnabled();
        Vector3 velocity = walking ? agent->velocity() : Vector3();
        // Setting off: the way it is about to walk is towards its destination.
        if (walking && velocity.x * velocity.x + velocity.z * velocity.z < 0.01f) {
            const Vector3 to = agent->destination() - v.transform()->position();
            if (to.x * to.x + to.z * to.z > 0.25f)
                velocity = Vector3(to.x, 0, to.z).normalized() * std::max(0.5f, agent->speed);
        }
        // Where the path turns it next: the velocity it is asked for, before it has turned.
        const Vector3 desired = walking ? agent->desiredVelocity() : Vector3();
        if (desired.x * desired.x + desired.z * desired.z > 0.01f) {
            soon.yaw = YawOf(desired);
            sight_.Add(grid_, soon);
        }
        if (velocity.x * velocity.x + velocity.z * velocity.z > 0.01f) {
            soon.yaw = YawOf(velocity);
            for (float ahead : kWalkForesight) {
                soon.eye = w.eye + velocity * ahead;
                sight_.Add(grid_, soon);
            }
        } else if (!fov->isCurrentlySearching) {
            // Standing with its cone off (between two tasks): it may start to look any moment.
            soon.angle = 360.0f;
            sight_.Add(grid_, soon);
        }
    }
}

void LevelBot::Replan() {
    sight_.Reset(grid_);
    for (Target& t : targets_)
        if (Alive(t.victim)) AddWatchers(t);

    const Vector3 p = PlayerPosition();
    int start = grid_.CellAt(p);
    if (!grid_.walkable(start)) start = grid_.NearestWalkable(p, 1.0f);
    grid_.SetLinksEnabled(engine::Time::timeAsDouble() >= ventsFreeAt_ || sight_.level(start) > 0);
    // Floor seen now is closed, and so is floor seen shortly that the player would reach
    // shortly; farther on, a prediction is only a cost, since the plan is made again on the way.
    const auto cost = [&](int cell) -> float {
        const std::uint8_t level = sight_.level(cell);
        if (level == 0) return 0.0f;
        if (level == 2 || FlatDistance(grid_.Center(cell), p) < kForesightReach) return -1.0f;
        return 1.0f;
    };
    path_.clear();
    target_ = -1;
    // Standing where someone sees it, or soon will: out of sight first, then think of a kill.
    if (sight_.level(start) == 0) {
        PlanKill(start, cost);
    }
    if (target_ >= 0 || sight_.level(start) == 0) return;
    // No opening, and where it stands will be seen: to the nearest floor nobody watches, well
    // inside it rather than on its edge, which moves as the victims do.
    const auto unseen = [&](int cell) {
        return sight_.level(cell) == 0 && FlatDistance(grid_.Center(cell), p) >= kFleeDistance;
    };
    const auto anyway = [&](int cell) -> float {
        return sight_.level(cell) == 2 ? 20.0f : sight_.level(cell) == 1 ? 5.0f : 0.0f;
    };
    if (grid_.FindPath(start, unseen, anyway, p, path_) < 0) {
        const auto anyUnseen = [&](int cell) { return sight_.level(cell) == 0; };
        grid_.FindPath(start, anyUnseen, anyway, p, path_);
    }
}

bool LevelBot::PlanKill(int start, const std::function<float(int)>& cost) {
    float best = -1;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!Alive(targets_[i].victim)) continue;
        const Vector3 at = targets_[i].victim->transform()->position();
        const auto goal = [&](int cell) {
            return FlatDistance(grid_.Center(cell), at) < kKillReach && sight_.level(cell) == 0;
        };
        const float c = grid_.FindPath(start, goal, cost, at, scratch_);
        if (c >= 0 && (best < 0 || c < best)) {
            best = c;
            target_ = int(i);
            path_.swap(scratch_);
        }
    }
    return target_ >= 0;
}

Vector2 LevelBot::PlannerStick() {
    if (--framesToReplan_ <= 0) {
        Replan();
        framesToReplan_ = kReplanFrames;
    }
    const Vector3 p = PlayerPosition();
    if (target_ >= 0 && Alive(targets_[size_t(target_)].victim)) {
        // The last step: straight into it once it is within a dash. Turning away then would
        // only give it time to look: the kill is a quarter of a second off, a search up to 0.2 s.
        const Vector3 at = targets_[size_t(target_)].victim->transform()->position();
        if (FlatDistance(p, at) < kDashReach) {
            const Vector3 to = at - p;
            return Vector2(to.x, to.z).normalized();
        }
    }
    if (path_.size() < 2) return {};
    // The path cell nearest the player, then the one a little ahead of it.
    size_t nearest = 0;
    float nearestDistance = 1e30f;
    for (size_t i = 0; i < path_.size(); ++i) {
        const float d = FlatDistance(grid_.Center(path_[i]), p);
        if (d < nearestDistance) nearestDistance = d, nearest = i;
    }
    size_t ahead = nearest;
    while (ahead + 1 < path_.size()) {
        if (const WalkGrid::Link* link = grid_.LinkBetween(path_[ahead], path_[ahead + 1])) {
            // Through the vent: walk into it.
            if (ahead == nearest || FlatDistance(grid_.Center(path_[ahead]), p) < 0.5f) {
                const Vector3 to = link->ventPosition - p;
                return Vector2(to.x, to.z).normalized();
            }
            break;
        }
        if (FlatDistance(grid_.Center(path_[ahead + 1]), p) > kLookAhead) {
            ++ahead;
            break;
        }
        ++ahead;
    }
    if (ahead == nearest && nearest + 1 == path_.size()) return {};
    const Vector3 to = grid_.Center(path_[ahead]) - p;
    if (to.x * to.x + to.z * to.z < 1e-6f) return {};
    const Vector2 stick = Vector2(to.x, to.z).normalized();
    // About to step onto floor someone sees: stop and think again.
    const float speed = player_ ? player_->speed : 4.0f;
    const Vector3 next = p + Vector3(stick.x, 0, stick.y) * (speed * 0.15f);
    if (sight_.level(grid_.CellAt(next)) == 2 && sight_.level(grid_.CellAt(p)) < 2) {
        framesToReplan_ = 0;
        return {};
    }
    return stick;
}

}  // namespace crewfall::bot
