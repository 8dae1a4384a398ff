// The world and UI pools: copies made at start, handed out by name while inactive, expanded when
// allowed, and a clear "nothing" for names they do not hold; the kill panel's tints and crosses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "game/ui/GameUiModule.h"
#include "game/ui/KillPanel.h"
#include "game/ui/Pool.h"
#include "game/ui/UIPool.h"

namespace {

// Exercises the two pools and the kill panel in a bare engine with just the UI modules registered.
// MakePool fills in the entries on an inactive object and then activates it, which creates the
// copies at once, without a frame. A caller takes a copy by activating what GetPooledObject
// returns and gives it back by deactivating it. Log entries above Info level are gathered in
// problems_, so tests can count the messages a bad request causes.
class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        engine::Log::SetEcho(false);
        engine::RegisterUiModule();
        RegisterGameUiModule();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{});
        logId_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems_.push_back(e.message);
        });
    }
    // The listener captures this fixture. It is removed before the members are destroyed, because
    // engine_ is declared first and so goes last, when problems_ no longer exists for a late
    // message.
    ~PoolTest() override { engine::Log::RemoveListener(logId_); }

    static engine::GameObject* Template(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // A position away from the origin lets the tests tell whether a copy kept its placement,
        // in the world or relative to a parent.
        go->transform()->SetPosition({1, 2, 3});
        go->SetActive(false);
        return go;
    }

    // Callers name both types, since Item cannot be deduced from a nested braced list.
    template <class P, class Item>
    P* MakePool(std::vector<Item> items) {
        engine::GameObject* go = engine::GameObject::Create("Pool");
        go->SetActive(false);
        auto* pool = go->AddComponent<P>();
        pool->itemsToPool = std::move(items);
        go->SetActive(true);
        return pool;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> problems_;
    int logId_ = 0;
};

TEST_F(PoolTest, CopiesAreMadeAtStartGroupedByEntryAndNamedAfterTheirTemplate) {
    Pool* pool = MakePool<Pool, ObjectPoolItem>(
        {{Template("SwordSlashRed"), 2, false}, {Template("SwordHit"), 3, true}});
    EXPECT_EQ(Pool::Instance, pool);
    ASSERT_EQ(pool->pooledObjects.size(), 5u);
    const char* names[] = {"SwordSlashRed", "SwordSlashRed", "SwordHit", "SwordHit", "SwordHit"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pool->pooledObjects[i]->name(), names[i]);
        EXPECT_FALSE(pool->pooledObjects[i]->activeSelf());
        // World copies stand at the root of the scene, unlike the UI copies, which hang under
        // their pool.
        EXPECT_EQ(pool->pooledObjects[i]->transform()->parent(), nullptr);
        EXPECT_EQ(pool->pooledObjects[i]->transform()->position(), engine::Vector3(1, 2, 3));
    }
}

TEST_F(PoolTest, HandsOutFreeCopiesByNameAndExpandsOnlyWhenAllowed) {
    for (bool expand : {true, false}) {
        SCOPED_TRACE(expand);
        // The first pass's pool still exists during the second, so the test calls the returned
        // pool rather than going through Instance.
        Pool* pool = MakePool<Pool, ObjectPoolItem>({{Template("SwordHit"), 3, expand}});
        std::vector<engine::GameObject*> taken;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = pool->GetPooledObject("SwordHit");
            ASSERT_NE(go, nullptr);
            EXPECT_FALSE(go->activeSelf());
            // Activating the copy is what marks it as taken; left inactive, it would still count
            // as free for the next request.
            go->SetActive(true);
            taken.push_back(go);
        }
        // All three copies are active now, so this request either grows the pool from 3 to 4 or
        // gets null.
        engine::GameObject* fourth = pool->GetPooledObject("SwordHit");
        if (expand) {
            ASSERT_NE(fourth, nullptr);
            EXPECT_EQ(fourth->name(), "SwordHit");
            EXPECT_FALSE(fourth->activeSelf());
            EXPECT_EQ(pool->pooledObjects.size(), 4u);
        } else {
            EXPECT_EQ(fourth, nullptr);
            EXPECT_EQ(pool->pooledObjects.size(), 3u);
        }
        // A copy given back is handed out before any later one.
        taken[1]->SetActive(false);
        if (fourth) fourth->SetActive(false);
        // In the expanding pass the copies at indices 1 and 3 are both free and the earlier one
        // wins; in the other pass index 1 is the only free one.
        EXPECT_EQ(pool->GetPooledObject("SwordHit"), taken[1]);
    }
}

TEST_F(PoolTest, AnUnknownNameGivesNothingAndOneClearLine) {
    // The entry may expand, so a null result comes from the name alone. "Sword" is the start of
    // "SwordHit", which shows that the whole name must match.
    Pool* pool = MakePool<Pool, ObjectPoolItem>({{Template("SwordHit"), 1, true}});
    EXPECT_EQ(pool->GetPooledObject("Sword"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Sword"), nullptr);
    // Two failed requests for the same name leave one message, so a repeated miss does not flood
    // the log.
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("no entry pools 'Sword'"), std::string::npos);
}

TEST_F(PoolTest, UiCopiesLiveUnderThePoolKeepingTheirLocalPlacement) {
    UIPool* pool = MakePool<UIPool, UIObjectPoolItem>({{Template("TaskProgression"), 2, true}});
    // The pool moves after its copies exist. As children they follow it, while their local
    // position stays at (1, 2, 3).
    pool->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(UIPool::Instance, pool);
    ASSERT_EQ(pool->pooledObjects.size(), 2u);
    for (const auto& copy : pool->pooledObjects) {
        EXPECT_EQ(copy->transform()->parent(), pool->transform());
        EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3(1, 2, 3));
        EXPECT_EQ(copy->name(), "TaskProgression");
    }
    pool->GetPooledObject("TaskProgression")->SetActive(true);
    pool->GetPooledObject("TaskProgression")->SetActive(true);
    // Both original copies are taken, so this third request makes a new one, which must be placed
    // under the pool like the others.
    EXPECT_EQ(pool->GetPooledObject("TaskProgression")->transform()->parent(), pool->transform());
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
}

TEST_F(PoolTest, KillPanelTintsIconsAndCrossesTheDead) {
    engine::GameObject* go = engine::GameObject::Create("KillPanel");
    // The panel is live before its lists are filled, so SetColor and Kill have to work from the
    // lists as they stand when called.
    auto* panel = go->AddComponent<KillPanel>();
    for (int i = 0; i < 5; ++i) {
        panel->killIcons.push_back(
            engine::GameObject::Create("Icon")->AddComponent<engine::Image>());
        engine::GameObject* cross = engine::GameObject::Create("Cross");
        cross->SetActive(false);
        panel->redCrosses.push_back(cross);
    }
    EXPECT_EQ(KillPanel::Instance(), panel);
    const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Just three of the five icons are tinted; the last two must keep the default white.
    for (int i = 0; i < 3; ++i) KillPanel::Instance()->SetColor(i, colours[i]);
    KillPanel::Instance()->Kill(2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->killIcons[size_t(i)]->color(),
                  i < 3 ? colours[i] : engine::Color::white());
        // IDs are zero-based indices, so Kill(2) shows the third cross and leaves the other four
        // hidden.
        EXPECT_EQ(panel->redCrosses[size_t(i)]->activeSelf(), i == 2);
    }
    // An ID beyond the panel changes nothing and says so once.
    KillPanel::Instance()->Kill(7);
    KillPanel::Instance()->SetColor(7, colours[0]);
    // With five entries the valid IDs are 0 to 4. Kill and SetColor both got 7, yet they share a
    // single message.
    EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace
