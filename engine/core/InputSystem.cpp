/*
 * Scripted events are queued before the input frame begins, and the focus change is read after it;
 * a negative value there means no change.
 */
#include "engine/core/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {

InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

void InputSystem::BeforeUpdate() {
    if (timeline_) timeline_->QueueDue(Time::frameCount(), Time::realtimeSinceStartupAsDouble());
    Input::BeginFrame();
    if (Input::focusChange() >= 0) Engine::Current().SetFocus(Input::focusChange() == 1);
}

}  // namespace engine
