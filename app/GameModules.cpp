/*
 * Runs the registration calls of the engine, library and game modules one after another, so that
 * callers need a single call between constructing the engine and starting a scene.
 */
#include "app/GameModules.h"

#include "databank/DataBankModule.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/slicing/SlicingModule.h"
#include "engine/ui/UiModule.h"
#include "engine/vcam/VcamModule.h"
#include "game/camera/CameraModule.h"
#include "game/effects/EffectsModule.h"
#include "game/flow/GameFlowModule.h"
#include "game/player/PlayerModule.h"
#include "game/ui/GameUiModule.h"
#include "game/victims/VictimsModule.h"
#include "input/VirtualInputModule.h"

namespace crewfall {

// The level benchmark calls this for each level it builds, so the registrations must bear being
// repeated within one process.
void RegisterGameModules() {
    // Each module of the game adds its registration call here as it is written.
    engine::RegisterAnimModule();
    // A separate module from the one above, despite the similar name; both calls are needed.
    engine::RegisterAnimationModule();
    engine::RegisterAudioModule();
    engine::RegisterPhysicsModule();
    engine::RegisterNavModule();
    // InstallRenderer registers this module as well.
    engine::RegisterRenderModule();
    engine::RegisterSlicingModule();
    engine::RegisterUiModule();
    engine::RegisterVcamModule();
    OrvoGames::Internal::DataBank::RegisterDataBankModule();
    OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
    RegisterGameFlowModule();
    RegisterPlayerModule();
    RegisterCameraModule();
    RegisterEffectsModule();
    RegisterGameUiModule();
    RegisterVictimsModule();
}

}  // namespace crewfall
