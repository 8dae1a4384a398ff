#pragma once
// LiveDebugModule: the console page of the live debug panel (DebugPanelWindow on the same object,
// which must be named "LiveDebug" so that the object picker knows taps on it). Visibility
// activates its own object; InGame moves its rectangle under `inGameRoot`, InConsole under
// `inConsoleRoot`, and every display-mode call stretches it over its parent. It publishes itself
// as Instance when created.

#include "console/OrvoConsoleModule.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

class LiveDebugModule : public OrvoConsoleModule {
    ENGINE_TYPE(LiveDebugModule, OrvoConsoleModule)
public:
    static inline engine::Ref<LiveDebugModule> Instance;

    engine::Ref<engine::RectTransform> inGameRoot;
    engine::Ref<engine::RectTransform> inConsoleRoot;

    bool IsVisible() const override { return isVisible_; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode displayMode) override;
    bool CanBeLocked() const override { return true; }

    static void Reflect(engine::TypeBuilder<LiveDebugModule>& t);

protected:
    void Awake() override;

private:
    bool isVisible_ = false;
};

}  // namespace OrvoGames::OrvoConsole
