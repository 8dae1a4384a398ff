#pragma once
// LogViewer: an in-game viewer of the engine's log.
//
// Its object's rectangle is the root. The first child is the log window (a title bar with the
// counts of infos, warnings and errors, the resize, clear and close buttons, and a scrolling list
// of the log lines, newest at the bottom), the second a small popup with the same counts that
// opens the window when tapped; the popup shows only while the window is hidden and the popup is
// enabled. The viewer builds these children when it is created without any.
//
// Lines come from engine::Log: the history at creation, then every message through a listener
// (messages from worker threads wait for the main thread). At most kMaxLines are kept. The list
// draws only the rows in view, reusing them as it scrolls, and follows new lines while scrolled
// to the bottom. Resize cycles the window's bottom anchor between 0.8, 0.5 and 0 of the root.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Ref.h"

namespace engine {

class Button;
class RectTransform;
class ScrollRect;
class Text;

class LogViewer : public Behaviour {
    ENGINE_TYPE(LogViewer, Behaviour)
public:
    static constexpr size_t kMaxLines = 512;
    static constexpr float kRowHeight = 44;

    LogViewer();
    ~LogViewer() override;

    void Show();
    void Hide();
    bool isWindowShown() const;
    bool popupEnabled() const { return popupEnabled_; }
    void SetPopupEnabled(bool on);
    void Clear();
    /// Cycles the window's height (bottom anchor 0.8 -> 0.5 -> 0 -> 0.8).
    void Resize();

    RectTransform* window() const;
    RectTransform* popup() const;
    Button* closeButton() const { return closeButton_.get(); }
    Button* resizeButton() const { return resizeButton_.get(); }
    size_t lineCount() const { return lines_.size(); }
    /// Infos, warnings and errors kept.
    int count(LogLevel level) const { return counts_[int(level)]; }

    static void Reflect(TypeBuilder<LogViewer>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Line {
        LogLevel level;
        std::string message;
    };
    void Build();
    void Add(LogLevel level, const std::string& message);
    void TakePending();
    void UpdateRows();
    void UpdateCounts();
    void UpdatePopup();

    std::vector<Line> lines_;
    size_t first_ = 0;  // index of the oldest line in the ring lines_
    int counts_[3] = {0, 0, 0};
    std::mutex pendingMutex_;
    std::vector<Line> pending_;
    int listener_ = 0;
    bool popupEnabled_ = false;
    bool changed_ = true;
    Ref<ScrollRect> scroll_;
    Ref<Button> closeButton_, resizeButton_, clearButton_, popupButton_;
    Ref<Text> title_, popupText_;
    std::vector<Ref<Text>> rows_;
    std::string scratch_;
};

}  // namespace engine
