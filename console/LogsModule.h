#pragma once
// LogsModule: the console page of the in-game log viewer.
//   InConsole: the viewer's rectangle goes under `inConsoleRoot`, its log window shows at full
//   height (bottom anchor 0), its popup is off and the window's close and resize buttons hide
//   (the console's own header closes the page).
//   InGame (pinned): the rectangle goes under `inGameRoot` as its last child (over other pinned
//   pages), the window hides and the small popup with the message counts shows instead; the close
//   and resize buttons show, and the window, when opened from the popup, takes the top fifth
//   (bottom anchor 0.8).
// Visibility activates the module's object and the viewer's (which leaves the page when pinned).
// `closeButton` and `resizeButton` are the viewer's own buttons when the asset leaves them empty.

#include "console/OrvoConsoleModule.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/LogViewer.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

class LogsModule : public OrvoConsoleModule {
    ENGINE_TYPE(LogsModule, OrvoConsoleModule)
public:
    engine::Ref<engine::RectTransform> inConsoleRoot;
    engine::Ref<engine::RectTransform> inGameRoot;
    engine::Ref<engine::LogViewer> logViewer;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> resizeButton;

    bool IsVisible() const override { return isVisible_; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode displayMode) override;
    bool CanBeLocked() const override { return true; }

    static void Reflect(engine::TypeBuilder<LogsModule>& t);

private:
    void ShowWindowButtons(bool show);
    bool isVisible_ = false;
};

}  // namespace OrvoGames::OrvoConsole
