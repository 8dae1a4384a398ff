#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "tests/engine/vcam/VcamFixture.h"

using namespace vcam_test;
using engine::CameraBrain;
using engine::Quaternion;
using engine::Vector3;

class CameraBrainTest : public VcamTest {
protected:
    // Two fixed cameras: "A" at the origin looking +z, "B" 10 units along x looking +x.
    void MakeCameras(int priorityA, int priorityB) {
        a = Vcam("A", priorityA);
        a->body = engine::CameraBody::None;
        a->fieldOfView = 40;
        b = Vcam("B", priorityB);
        b->body = engine::CameraBody::None;
        b->fieldOfView = 80;
        b->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    }
    engine::VirtualCamera* a = nullptr;
    engine::VirtualCamera* b = nullptr;
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndTheLatestEnabledOnATie) {
    MakeCameras(10, 20);
    auto* brain = Brain(0);
    engine().Tick();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(b->isLive());
    EXPECT_FALSE(a->isLive());
    ExpectNear(brain->transform()->position(), {10, 0, 0});

    a->priority = 30;  // priorities are read every frame
    engine().Tick();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    ExpectNear(brain->transform()->position(), {0, 0, 0});

    // Equal priorities: re-enabling B makes it the most recent.
    b->priority = 30;
    b->SetEnabled(false);
    b->SetEnabled(true);
    engine().Tick();
    EXPECT_EQ(brain->activeVirtualCamera(), b);

    // The live camera going away hands over to the next one; with none left the view stays.
    engine::Destroy(b->gameObject());
    engine().RunFrames(2);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    a->gameObject()->SetActive(false);
    a->transform()->SetPosition({5, 5, 5});
    engine().Tick();
    ExpectNear(brain->transform()->position(), {0, 0, 0});
    EXPECT_FALSE(a->isLive());
}

TEST_F(CameraBrainTest, BlendsPositionRotationAndLensOverTheBlendTime) {
    MakeCameras(20, 10);
    auto* brain = Brain(1.0f);
    std::vector<float> lens;
    brain->SetLensWriter([&](float fov) { lens.push_back(fov); });
    engine().Tick();
    // The first camera is a cut: there was nothing to blend from.
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(brain->transform()->position(), {0, 0, 0});
    ASSERT_EQ(lens.size(), 1u);
    EXPECT_FLOAT_EQ(lens.back(), 40);

    b->priority = 30;
    engine().RunFrames(30);  // half-way: the eased blend is at its midpoint
    EXPECT_TRUE(brain->isBlending());
    EXPECT_TRUE(b->isLive());
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-3f);
    ExpectNear(brain->transform()->position(), {5, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(brain->transform()->rotation(), Quaternion::identity()), 45,
                0.1f);
    EXPECT_NEAR(lens.back(), 60, 1e-2f);
    // Eased: the first sixth of the time covers much less than a sixth of the way.
    EXPECT_LT(lens[10] - 40, (80 - 40) / 6.0f);

    engine().RunFrames(30);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(brain->transform()->position(), {10, 0, 0});
    EXPECT_FLOAT_EQ(lens.back(), 80);
}

TEST_F(CameraBrainTest, AZeroBlendTimeCuts) {
    MakeCameras(20, 10);
    auto* brain = Brain(0);
    engine().Tick();
    b->priority = 30;
    engine().Tick();
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(brain->transform()->position(), {10, 0, 0});
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 80);
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromTheBlendedView) {
    MakeCameras(20, 10);
    auto* brain = Brain(1.0f);
    engine().Tick();
    b->priority = 30;
    engine().RunFrames(30);
    const Vector3 midway = brain->transform()->position();
    b->priority = 0;  // back to A before the blend ends
    engine().Tick();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(brain->transform()->position().x, midway.x, 0.05f);
    engine().RunFrames(60);
    ExpectNear(brain->transform()->position(), {0, 0, 0});
}

TEST_F(CameraBrainTest, ABinderConnectsBrainsWithoutAWriterAndFrozenTimeCanBeIgnored) {
    int bound = 0;
    float written = 0;
    CameraBrain::SetLensBinder([&](engine::GameObject& go) -> CameraBrain::LensWriter {
        if (go.name() != "Main Camera") return {};
        ++bound;
        return [&](float fov) { written = fov; };
    });
    MakeCameras(20, 10);
    auto* brain = Brain(1.0f);
    brain->ignoreTimeScale = true;
    engine().RunFrames(2);
    EXPECT_EQ(bound, 1);  // asked once, then kept
    EXPECT_FLOAT_EQ(written, 40);

    engine::Time::SetTimeScale(0);
    b->priority = 30;
    engine().RunFrames(60);
    engine::Time::SetTimeScale(1);
    CameraBrain::SetLensBinder({});
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(written, 80);
}
