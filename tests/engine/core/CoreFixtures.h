/*
 * Registers four test types, keeps one shared journal of Probe lifecycle calls, and gives test
 * classes a base that runs an engine on a temporary folder. Constructing EngineFixture registers
 * the types and empties the journal but makes no engine: a test first writes the content it wants
 * loaded, then calls Start. Probes then append to the journal as the engine drives them, so a test
 * can check which calls came and in what order. Stop destroys the engine and leaves the folder, so
 * Start can run again on the same content.
 */
#pragma once
// Test components and a scratch engine with its own content folder, shared by the core tests.

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSystem.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TempFolder.h"

namespace core_test {

/// Every lifecycle call of every Probe, as "name.Call".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public engine::Behaviour {
    ENGINE_TYPE(Probe, engine::Behaviour)
public:
    int updates = 0;
    void Note(const char* call) { Journal().push_back(objectName() + "." + call); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Ten frames add one "Update" entry while updates reaches 10, so journals compared in
        // tests do not grow with the frames run.
        if (updates == 1) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

/// Serialised and unserialised state, and references to remap when copied.
class Holder : public engine::Behaviour {
    ENGINE_TYPE(Holder, engine::Behaviour)
public:
    float speed = 1;
    int runtimeOnly = 0;  // not serialised: copies start at the default
    int shownState = 0;   // not serialised, but shown in snapshots
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> probe;
    engine::Ref<engine::Transform> anchor;
    static void Reflect(engine::TypeBuilder<Holder>& t) {
        t.Field("speed", &Holder::speed);
        t.Field("runtimeOnly", &Holder::runtimeOnly, engine::FieldFlags::Public);
        t.Field("shownState", &Holder::shownState, engine::FieldFlags::Shown);
        t.Field("target", &Holder::target);
        t.Field("probe", &Holder::probe);
        t.Field("anchor", &Holder::anchor);
    }
};

/// A reflected asset: a value and a reference to another asset.
class Tuning : public engine::Asset {
    ENGINE_TYPE(Tuning, engine::Asset)
public:
    int value = 0;
    engine::Ref<Tuning> fallback;
    int enables = 0;
    static void Reflect(engine::TypeBuilder<Tuning>& t) {
        t.Field("value", &Tuning::value);
        t.Field("fallback", &Tuning::fallback);
    }

protected:
    void OnEnable() override { ++enables; }
};

class UsesTuning : public engine::Behaviour {
    ENGINE_TYPE(UsesTuning, engine::Behaviour)
public:
    engine::Ref<Tuning> tuning;
    engine::Ref<engine::GameObject> spawn;
    static void Reflect(engine::TypeBuilder<UsesTuning>& t) {
        t.Field("tuning", &UsesTuning::tuning);
        t.Field("spawn", &UsesTuning::spawn);
    }
};

inline void RegisterTestModule() {
    engine::TypeRegistry::Instance().Register("core_test", "1.0.0", [](engine::CodeModule& m) {
        m.Add<Probe>("core_test::Probe");
        m.Add<Holder>("core_test::Holder");
        m.Add<Tuning>("core_test::Tuning");
        m.Add<UsesTuning>("core_test::UsesTuning");
    });
}

/// A content folder of its own and an engine on it.
class EngineFixture {
public:
    EngineFixture() {
        engine::Log::SetEcho(false);
        RegisterTestModule();
        Journal().clear();
    }
    // Turns echo on whatever it was before the fixture. An engine still held is destroyed after
    // this body, with the members, so its teardown runs with echo on.
    ~EngineFixture() { engine::Log::SetEcho(true); }

    void WriteContent(const std::string& relative, const nlohmann::json& doc) {
        const auto file = content_.path() / relative;
        // An ofstream makes no folders, and relative may name some, as "scenes/Test.scene.json"
        // does.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump(2);
    }
    void WriteText(const std::string& relative, const std::string& text) {
        const auto file = content_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// One scene in the build list.
    void WriteScene(const nlohmann::json& doc, const std::string& path = "scenes/Test.scene.json") {
        // Replaces the whole build list, so after two calls only the later path is listed.
        WriteContent("scenes.json", {{"scenes", {path}}});
        WriteContent(path, doc);
    }
    engine::Engine& Start() {
        // The new engine is built before the assignment destroys the one held, so call Stop first
        // where two must not overlap. References from an earlier Start dangle afterwards.
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
        return *engine_;
    }
    // Needs a Start with no Stop since: engine_ is null otherwise.
    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& contentDir() const { return content_.path(); }
    void Stop() { engine_.reset(); }

private:
    // Declared before engine_ and so destroyed after it: the engine goes while its folder is still
    // there.
    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace core_test
