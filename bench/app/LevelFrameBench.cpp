// A level as the game runs it, with 3, 12 and 48 crew members (the first of the level's own, or all
// of them and copies spread over its floor, made here rather than in content): the cost of a whole
// headless frame (game code, physics, animation, the renderer's preparation on the null back end),
// its draw calls and heap allocations, and what one more crew member adds. Then frames of the same
// level drawn offscreen through EGL at 540x960, next to a frame that draws nothing but one
// full-screen quad with the standard lit material (one shaded layer), 300 frames each with their
// spread, and the fragment cost of every material of content/materials/ on that quad.
//
// Two kinds of crew member are measured. The level's own: a victim that sees (its cone cast and
// drawn every frame, its searches), walks the navigation mesh or turns, and animates. And the crew
// member the first measurement was made with, before victims could see or walk: an animated crew
// model at work with its sight fan on the floor and its blob shadow (the same level, its victims
// left out). The goal per crew member compares like with like: the second kind.
//
// Goals: draw calls at most 2 per crew member plus 12; no allocation per frame; the cost per crew
// member at 48 at most half of the first measurement; an EGL level frame at most 3x the quad's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchReport.h"
#include "bench/support/FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Vector3;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmUpFrames = 400;  // the arrival burst played out, lists and buffers grown
constexpr int kEglFrames = 300;
// The headless frame's cost per crew member at 48 members (animated crew at work with their sight
// fans, the second kind above), first measured with this benchmark before the renderer batched its
// draws (RelWithDebInfo, one run on the shared 15-core build
// machine; the same build then spent 27,200 instructions per member, now about 20,000). Timings
// on that machine vary by a third from run to run.
constexpr double kFirstPerCrewMs = 0.0022;

engine::Engine::Options LevelOptions(std::filesystem::path content = CREWFALL_CONTENT_DIR) {
    engine::Engine::Options o;
    o.contentDir = std::move(content);
    o.fixedClock = true;
    o.frameDeltaTime = 1.0f / 60.0f;
    return o;
}

// The scene measured: a level of the game with workers at their stations and crew members turning
// on the spot, played by the game's own level loop (scene 0 builds its level from a prefab when
// play starts, which leaves nothing here to copy crew members into).
constexpr const char* kLevelScene = "scenes/VictimsTest.scene.json";

nlohmann::json* FindByName(nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (nlohmann::json* found = FindByName(o["children"], name)) return found;
    }
    return nullptr;
}

// Ids are unique in a file: a copy's own ids, and its references to them, get a suffix.
void CollectIds(const nlohmann::json& j, std::set<std::string>& ids) {
    if (j.is_object()) {
        if (j.contains("id") && j["id"].is_string()) ids.insert(j["id"].get<std::string>());
        for (const auto& [key, value] : j.items()) CollectIds(value, ids);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectIds(value, ids);
    }
}
void RenameIds(nlohmann::json& j, const std::set<std::string>& ids, const std::string& suffix) {
    if (j.is_object()) {
        for (const char* key : {"id", "ref"})
            if (j.contains(key) && j[key].is_string() && ids.count(j[key].get<std::string>()))
                j[key] = j[key].get<std::string>() + suffix;
        for (auto& [key, value] : j.items()) RenameIds(value, ids, suffix);
    } else if (j.is_array()) {
        for (auto& value : j) RenameIds(value, ids, suffix);
    }
}

// What stands for a crew member.
enum class Crew {
    Victims,  // the level's own victims and copies of them
    AtWork,   // animated crew models at work with their sight fans, the victims left out
};

// A crew member at work as the first level had them when the per-member cost was first measured:
// the crew model playing its working loop in one of the crew colours, its sight fan on the floor.
nlohmann::json CrewAtWork(int i) {
    static const char* const kColours[] = {"Blue", "Green", "Yellow", "Purple", "Red", "Black"};
    const std::string colour = kColours[i % 6];
    nlohmann::json fanOverrides = nlohmann::json::array();
    for (const char* hidden : {"FloorTile", "Wall", "ComputerStation", "Vent"})
        fanOverrides.push_back({{"path", hidden}, {"active", false}});
    fanOverrides.push_back({{"path", "ViewFan"},
                            {"component", "engine::MeshRenderer"},
                            {"fields", {{"castShadows", false}}}});
    nlohmann::json body = {{"prefab", "models/Crew.gltf"},
                           {"overrides",
                            {{{"path", "Crew/CrewBody"},
                              {"component", "engine::SkinnedMeshRenderer"},
                              {"fields",
                               {{"sharedMaterials",
                                 {{{"asset", "materials/Crew" + colour + ".material.json"}},
                                  {{"asset", "materials/Visor.material.json"}}}}}}}}}};
    nlohmann::json fan = {{"prefab", "models/LevelPieces.gltf"},
                          {"overrides", fanOverrides},
                          {"name", "Sight"},
                          {"position", {0, 0, 0.3f}},
                          {"scale", {3, 1, 3}}};
    nlohmann::json animator = {
        {"type", "engine::Animator"},
        {"fields", {{"controller", {{"asset", "showcase/CrewWorking.controller.json"}}}}}};
    return {{"name", "Crew " + std::to_string(i + 1)},
            {"components", {animator}},
            {"children", {body, fan}}};
}

// A content folder that is the repository's, except that the level scene has `crew` crew members.
// Victims: the first of its own (the others inactive), or all of them and copies (in turn). At
// work: that many crew at work, every victim inactive. Either way on a grid over its open floor,
// each facing its own way. The impostor stands on a layer no sight looks for, so that no sighting
// ends the level while it is measured, where no crew member comes.
std::filesystem::path ContentWithCrew(int crew, Crew kind) {
    namespace fs = std::filesystem;
    const fs::path source = CREWFALL_CONTENT_DIR;
    // The process id in the name: two benchmarks running at once must not share a folder.
    const fs::path root = fs::temp_directory_path() /
                          ("crewfall-level-bench-" + std::to_string(getpid()) + "-" +
                           std::to_string(crew) + (kind == Crew::AtWork ? "-at-work" : ""));
    fs::remove_all(root);
    // A copy: the engine follows no link out of its content folder.
    fs::copy(source, root, fs::copy_options::recursive);

    nlohmann::json scene = nlohmann::json::parse(std::ifstream(source / kLevelScene));
    nlohmann::json* group = FindByName(scene["objects"], "Victims");
    if (!group) throw std::runtime_error(std::string(kLevelScene) + " has no Victims object");
    nlohmann::json& members = (*group)["children"];
    const int existing = int(members.size());
    if (existing == 0) throw std::runtime_error(std::string(kLevelScene) + " has no victims");
    const int ownActive = kind == Crew::AtWork ? 0 : std::min(crew, existing);
    // Left out: they stay in the file (other objects refer to them), inactive.
    for (int i = ownActive; i < existing; ++i) members[size_t(i)]["active"] = false;
    for (int i = ownActive; i < crew; ++i) {
        nlohmann::json copy;
        if (kind == Crew::AtWork) {
            copy = CrewAtWork(i);
        } else {
            copy = members[size_t(i % existing)];
            copy["name"] = "Crew " + std::to_string(i + 1);
            std::set<std::string> ids;
            CollectIds(copy, ids);
            RenameIds(copy, ids, " copy " + std::to_string(i + 1));
        }
        const int k = kind == Crew::AtWork ? i : i - existing;
        copy["position"] = {-5.0f + float(k % 6) * 2.0f, 0, -9.0f + float(k / 6) * 2.3f};
        copy["rotation"] = {0, float(k * 47 % 360), 0};
        members.push_back(std::move(copy));
    }
    // In a corner of the floor, out of every crew member's reach: a kill (and its cut pieces) is
    // an event, not the steady frame measured here.
    for (const char* player : {"Player", "Player (Zabbo)", "Player Spawn"})
        if (nlohmann::json* p = FindByName(scene["objects"], player)) {
            if (p->contains("layer")) (*p)["layer"] = 2;
            (*p)["position"] = {5.6f, 0, -10.6f};
        }
    fs::remove(root / kLevelScene);
    std::ofstream(root / kLevelScene) << scene.dump(1);
    return root;
}

// The level scene's build index.
int LevelSceneIndex() {
    const auto scenes = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(CREWFALL_CONTENT_DIR) / "scenes.json"))["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == kLevelScene) return int(i);
    throw std::runtime_error(std::string(kLevelScene) + " is not in scenes.json");
}

// The made content folder, removed once the engine that reads it is gone (members go in reverse).
struct TemporaryContent {
    std::filesystem::path root;
    ~TemporaryContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

struct Level {
    TemporaryContent content;
    engine::Engine engine;
    engine::RenderSystem* render = nullptr;

    Level(int crew, bool offscreen, Crew kind = Crew::Victims)
        : content{ContentWithCrew(crew, kind)}, engine(LevelOptions(content.root)) {
        crewfall::RegisterGameModules();
        crewfall::RenderOptions options;
        options.headless = !offscreen;
        if (offscreen) options.screenshotFile = "(benchmark: no file is written)";
        options.width = kWidth;
        options.height = kHeight;
        render = &crewfall::InstallRenderer(engine, options);
        engine.Start(LevelSceneIndex());
        engine.RunFrames(kWarmUpFrames);
    }
};

std::map<int, double> g_frameMs, g_atWorkFrameMs;  // per crew count, this run

// Headless frames of the level with `crew` crew members of `kind`; the report's names get `tag`.
void HeadlessFrames(benchmark::State& state, Crew kind, const std::string& tag,
                    std::map<int, double>& frameMsByCrew) {
    engine::Log::SetEcho(false);
    const int crew = int(state.range(0));
    Level level(crew, false, kind);
    bench::AllocationCounter allocations;
    double totalMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.engine.Tick();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ++frames;
    }
    const double frameMs = totalMs / double(frames);
    const double allocs = double(allocations.count()) / double(frames);
    const int draws = level.render->stats().drawCalls;
    const std::string n = tag + std::to_string(crew);
    state.counters["crew"] = crew;
    state.counters["drawCalls/frame"] = draws;
    state.counters["allocs/frame"] = allocs;
    state.counters["ms/frame"] = frameMs;
    state.counters["ms/crew"] = frameMs / crew;
    frameMsByCrew[crew] = frameMs;
    bench::ReportFigure("draw_calls_crew_" + n, draws, "draws/frame",
                        "<= " + std::to_string(2 * crew + 12));
    bench::ReportFigure("allocations_per_frame_crew_" + n, allocs, "allocations/frame", "<= 0");
    bench::ReportFigure("frame_ms_crew_" + n, frameMs, "ms", "");
    bench::ReportFigure("frame_ms_per_crew_crew_" + n, frameMs / crew, "ms/crew member", "");
}

void BM_LevelFrame_Headless(benchmark::State& state) {
    HeadlessFrames(state, Crew::Victims, "", g_frameMs);
}
BENCHMARK(BM_LevelFrame_Headless)->Arg(3)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_LevelFrame_Headless_CrewAtWork(benchmark::State& state) {
    HeadlessFrames(state, Crew::AtWork, "at_work_", g_atWorkFrameMs);
}
BENCHMARK(BM_LevelFrame_Headless_CrewAtWork)
    ->Arg(3)
    ->Arg(12)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond);

// Frame times of `frames` frames of `engine`, and the same figures for the report.
bench::FrameTimes TimeFrames(engine::Engine& engine, int frames) {
    bench::FrameTimes times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine.Tick();
        times.Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return times;
}

void ReportSpread(benchmark::State& state, const bench::FrameTimes& t, const std::string& name) {
    state.counters["medianMs"] = t.Percentile(50);
    state.counters["p95Ms"] = t.Percentile(95);
    state.counters["maxMs"] = t.Max();
    state.counters["minMs"] = t.Min();
    bench::ReportFigure(name + "_median_ms", t.Percentile(50), "ms", "");
    bench::ReportFigure(name + "_p95_ms", t.Percentile(95), "ms", "");
    bench::ReportFigure(name + "_max_ms", t.Max(), "ms",
                        "<= " + std::to_string(3 * t.Percentile(50)) + " (no stalls)");
}

double g_levelEglMs = NAN, g_quadEglMs = NAN;

bool OffscreenAvailable(benchmark::State& state) {
    std::string why;
    if (engine::EglSurfacelessDevice::Create(8, 8, why)) return true;
    state.SkipWithError(("EGL surfaceless cannot start: " + why).c_str());
    return false;
}

void BM_LevelFrame_Egl540x960(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!OffscreenAvailable(state)) return;
    Level level(3, true);
    bench::FrameTimes times;
    for (auto _ : state) times = TimeFrames(level.engine, kEglFrames);
    state.counters["drawCalls/frame"] = level.render->stats().drawCalls;
    ReportSpread(state, times, "egl_level_frame");
    g_levelEglMs = times.Percentile(50);
}
BENCHMARK(BM_LevelFrame_Egl540x960)->Iterations(1)->Unit(benchmark::kMillisecond);

// One camera looking at one quad that fills its view, lit by one light, drawn with `material`.
struct QuadFrame {
    engine::Engine engine{LevelOptions()};
    engine::Mesh quad;

    explicit QuadFrame(engine::Material* material) {
        engine::RegisterRenderModule();
        std::string why;
        engine.AddSystem<engine::RenderSystem>(
            engine::EglSurfacelessDevice::Create(kWidth, kHeight, why));
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->AddComponent<engine::Camera>()->fieldOfView = 60;
        engine::GameObject* sun = engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
        sun->AddComponent<engine::Light>();
        // 2 m in front of the camera a 60 degree view is 2.31 m high; the quad overfills it.
        const Vector3 v[4] = {{-3, -3, 2}, {-3, 3, 2}, {3, 3, 2}, {3, -3, 2}};
        const Vector3 n[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const std::uint32_t t[6] = {0, 1, 2, 0, 2, 3};
        quad.SetVertices(v);
        quad.SetNormals(n);
        quad.SetTriangles(t);
        engine::GameObject* go = engine::GameObject::Create("Quad");
        go->AddComponent<engine::MeshFilter>()->SetMesh(&quad);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(material);
        r->castShadows = false;
        engine.RunFrames(kWarmUpFrames);
    }
};

void BM_FullScreenQuad_Egl540x960(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!OffscreenAvailable(state)) return;
    engine::Material lit("Standard");
    lit.SetColor("_Color", engine::Color(0.6f, 0.62f, 0.68f, 1));
    QuadFrame frame(&lit);
    bench::FrameTimes times;
    for (auto _ : state) times = TimeFrames(frame.engine, kEglFrames);
    ReportSpread(state, times, "egl_quad_frame");
    g_quadEglMs = times.Percentile(50);
}
BENCHMARK(BM_FullScreenQuad_Egl540x960)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fragment work of each material: one full-screen layer of it, less the frame's fixed cost
// (a frame that draws nothing).
void BM_MaterialFragmentCost(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!OffscreenAvailable(state)) return;
    const std::filesystem::path folder = std::filesystem::path(CREWFALL_CONTENT_DIR) / "materials";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().string().ends_with(".material.json")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto _ : state) {
        double empty;
        {
            engine::Material none("Standard");
            QuadFrame frame(&none);
            frame.quad.Clear();  // nothing to draw: the frame's clear and fixed cost
            empty = TimeFrames(frame.engine, 100).Percentile(50);
        }
        for (const auto& file : files) {
            const std::string stem = file.filename().string();
            const std::string name =
                stem.substr(0, stem.size() - std::string(".material.json").size());
            auto material = engine::Material::LoadFile(file, "materials/" + stem);
            QuadFrame frame(material.get());
            const double ms = TimeFrames(frame.engine, 100).Percentile(50) - empty;
            state.counters[name + "Ms"] = ms;
            bench::ReportFigure("fragment_ms_fullscreen_" + name, ms, "ms/full-screen layer", "");
        }
    }
}
BENCHMARK(BM_MaterialFragmentCost)->Iterations(1)->Unit(benchmark::kMillisecond);

// Figures that compare benchmarks of this run with one another.
void ReportRatios() {
    // Per crew member at 48 and at 3, what one more adds; the goal is the at-work kind's.
    auto perCrew = [](const std::map<int, double>& ms, const char* what, const std::string& tag,
                      const std::string& goal) {
        if (!ms.count(3) || !ms.count(48)) return;
        const double perCrew48 = ms.at(48) / 48, perCrew3 = ms.at(3) / 3;
        const double marginal = (ms.at(48) - ms.at(3)) / 45;
        std::printf(
            "headless frame, %s: %.4f ms per crew member at 48, %.4f at 3; one more costs "
            "%.4f ms\n",
            what, perCrew48, perCrew3, marginal);
        bench::ReportFigure("frame_ms_per_added_crew" + tag, marginal, "ms/crew member", "");
        bench::ReportFigure("frame_ms_per_crew_at_48" + tag, perCrew48, "ms/crew member", goal);
        bench::ReportFigure("frame_cost_per_crew_48_over_3" + tag, perCrew48 / perCrew3, "ratio",
                            "");
    };
    perCrew(g_frameMs, "victims", "", "");
    perCrew(g_atWorkFrameMs, "crew at work (as first measured)", "_at_work",
            "<= " + std::to_string(kFirstPerCrewMs / 2));
    if (std::isfinite(g_levelEglMs) && std::isfinite(g_quadEglMs)) {
        const double ratio = g_levelEglMs / g_quadEglMs;
        std::printf("EGL 540x960: level frame %.2f ms, full-screen lit quad %.2f ms: %.2fx\n",
                    g_levelEglMs, g_quadEglMs, ratio);
        bench::ReportFigure("egl_level_over_quad_frame", ratio, "ratio", "<= 3");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportRatios();
    return 0;
}
