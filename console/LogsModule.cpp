/*
 * Switches the log viewer between a full console page and a pinned popup. SetDisplayMode moves the
 * viewer's object, not the module's, and sets its buttons, popup and window to suit the mode,
 * while SetIsVisible switches both objects together.
 */
#include "console/LogsModule.h"

#include "console/ModuleRect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LogViewer.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

void LogsModule::SetIsVisible(bool visible) {
    isVisible_ = visible;
    gameObject()->SetActive(visible);
    // The viewer leaves the page when pinned; hiding the page alone would leave its popup over the
    // game after the page was unpinned.
    logViewer->gameObject()->SetActive(visible);
}

void LogsModule::ShowWindowButtons(bool show) {
    // A button set in the asset takes precedence over the viewer's own; if neither exists, that
    // button is skipped.
    engine::Button* close = closeButton ? closeButton.get() : logViewer->closeButton();
    engine::Button* resize = resizeButton ? resizeButton.get() : logViewer->resizeButton();
    if (close) close->gameObject()->SetActive(show);
    if (resize) resize->gameObject()->SetActive(show);
}

void LogsModule::SetDisplayMode(DisplayMode displayMode) {
    engine::LogViewer& viewer = *logViewer;
    engine::RectTransform* window = viewer.window();
    if (displayMode == DisplayMode::InGame) {
        ShowWindowButtons(true);
        ModuleRect::Place(*viewer.gameObject(), displayMode, inGameRoot, inConsoleRoot,
                          ModuleRect::InGameOrder::Last);
        viewer.SetPopupEnabled(true);
        viewer.Hide();
        // Only the bottom edge's anchor changes and x is kept. This is set while the window is
        // hidden, ready for when the popup opens it.
        if (window) window->SetAnchorMin({window->anchorMin().x, 0.8f});
        return;
    }
    if (displayMode == DisplayMode::InConsole) {
        ShowWindowButtons(false);
        ModuleRect::Place(*viewer.gameObject(), displayMode, inGameRoot, inConsoleRoot);
        viewer.SetPopupEnabled(false);
        viewer.Show();
        // Undoes the 0.8 left by an earlier pinning, without which the window would return to the
        // page at its reduced height.
        if (window) window->SetAnchorMin({window->anchorMin().x, 0});
        return;
    }
    // Any other mode value leaves the buttons, popup and window as they were.
    ModuleRect::Place(*viewer.gameObject(), displayMode, inGameRoot, inConsoleRoot);
}

void LogsModule::Reflect(engine::TypeBuilder<LogsModule>& t) {
    t.Field("inConsoleRoot", &LogsModule::inConsoleRoot);
    t.Field("inGameRoot", &LogsModule::inGameRoot);
    t.Field("logViewer", &LogsModule::logViewer);
    t.Field("closeButton", &LogsModule::closeButton);
    t.Field("resizeButton", &LogsModule::resizeButton);
}

}  // namespace OrvoGames::OrvoConsole
