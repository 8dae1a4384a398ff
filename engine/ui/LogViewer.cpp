/*
 * Shows log messages in a scrolling window, with a small popup button that stands in while the
 * window is hidden. The log listener only queues messages in pending_ under a mutex; LateUpdate
 * moves them into the ring lines_, refreshes the counts and then binds a small pool of row texts
 * to the visible part. Window and popup are found by position, as children 0 and 1, so Build has
 * to create them in that order.
 */
#include "engine/ui/LogViewer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const Color kWindow{0.08f, 0.09f, 0.11f, 0.92f};
const Color kBar{0.16f, 0.17f, 0.21f, 1};
// Indexed by the level's integer value, like counts_, so levels must stay within 0 to 2.
const Color kLevelColors[3] = {
    {0.86f, 0.88f, 0.92f, 1}, {1.0f, 0.80f, 0.25f, 1}, {1.0f, 0.38f, 0.35f, 1}};
constexpr float kTitleHeight = 80;
}  // namespace

LogViewer::LogViewer() = default;
LogViewer::~LogViewer() {
    // Covers a viewer whose OnDestroy did not run; the listener captures this and must not outlive
    // it.
    if (listener_) Log::RemoveListener(listener_);
}

RectTransform* LogViewer::window() const {
    return transform()->childCount() > 0
               ? transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()
               : nullptr;
}

RectTransform* LogViewer::popup() const {
    return transform()->childCount() > 1
               ? transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()
               : nullptr;
}

void LogViewer::Awake() {
    RectTransform::Of(gameObject());
    // An object that already has children keeps them as its window and popup.
    if (transform()->childCount() == 0) Build();
    for (const LogEntry& e : Log::CopyHistory()) Add(e.level, e.message);
    listener_ = Log::AddListener([this](const LogEntry& e) {
        // Only the queue is touched here, since a message may be logged on another thread; the
        // texts are left to LateUpdate.
        std::lock_guard<std::mutex> lock(pendingMutex_);
        pending_.push_back({e.level, e.message});
    });
    UpdatePopup();
}

void LogViewer::OnDestroy() {
    if (listener_) Log::RemoveListener(listener_);
    // Zeroed so that the destructor does not remove the listener a second time.
    listener_ = 0;
}

void LogViewer::Build() {
    GameObject* window = DefaultControls::CreateUiObject("LogWindow", transform());
    window->GetComponent<RectTransform>()->Stretch();
    window->AddComponent<Image>()->SetColor(kWindow);
    Transform* w = window->transform();

    Image* bar = DefaultControls::CreateImage("TitleBar", w, kBar);
    RectTransform* brt = bar->rectTransform();
    brt->SetAnchors({0, 1}, {1, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({0, kTitleHeight});
    brt->SetAnchoredPosition({0, 0});
    Text* title = DefaultControls::CreateText("Title", bar->transform(), "Logs", 34);
    title->rectTransform()->Stretch();
    title->rectTransform()->SetOffsetMin({20, 0});
    title->SetColor(kLevelColors[0]);
    title->SetAlignment(TextAnchor::MiddleLeft);
    title->raycastTarget = false;
    title_ = title;
    // `right` is the gap to the bar's right edge. Buttons are 120 wide with 12 between them, hence
    // 12, 12 + 120 + 12 = 144 and 144 + 120 + 12 = 276.
    auto button = [&](const char* name, const char* label, float right) {
        Button* b = DefaultControls::CreateButton(name, bar->transform(), label, {120, 60});
        RectTransform* rt = b->rectTransform();
        rt->SetAnchors({1, 0.5f}, {1, 0.5f});
        rt->SetPivot({1, 0.5f});
        rt->SetAnchoredPosition({-right, 0});
        return b;
    };
    closeButton_ = button("CloseButton", "Close", 12);
    resizeButton_ = button("ResizeButton", "Size", 144);
    clearButton_ = button("ClearButton", "Clear", 276);
    closeButton_->onClick.AddListener([this](auto) { Hide(); });
    resizeButton_->onClick.AddListener([this](auto) { Resize(); });
    clearButton_->onClick.AddListener([this](auto) { Clear(); });

    ScrollRect* scroll = DefaultControls::CreateScrollView("List", w);
    scroll->GetComponent<Image>()->SetColor(Color::clear());
    RectTransform* srt = scroll->GetComponent<RectTransform>();
    srt->Stretch();
    // Lowers the list's top edge so that it starts below the title bar.
    srt->SetOffsetMax({0, -kTitleHeight});
    scroll_ = scroll;

    // A sibling of the window rather than its child, so it can show while the window is inactive.
    Button* popup = DefaultControls::CreateButton("Popup", transform(), "", {260, 80});
    RectTransform* prt = popup->rectTransform();
    prt->SetAnchors({1, 1}, {1, 1});
    prt->SetPivot({1, 1});
    prt->SetAnchoredPosition({-20, -20});
    popup->GetComponent<Image>()->SetColor(kBar);
    popupText_ = popup->gameObject()->GetComponentInChildren<Text>();
    popupText_->SetColor(kLevelColors[0]);
    popupText_->SetFontSize(30);
    popupButton_ = popup;
    popup->onClick.AddListener([this](auto) { Show(); });
}

void LogViewer::Add(LogLevel level, const std::string& message) {
    ++counts_[int(level)];
    if (lines_.size() < kMaxLines) {
        lines_.push_back({level, message});
    } else {
        // A ring: the oldest line gives its place (and storage) to the newest.
        Line& oldest = lines_[first_];
        // The counts cover only the lines still held, so the overwritten line leaves its level's
        // count.
        --counts_[int(oldest.level)];
        oldest.level = level;
        oldest.message = message;
        // first_ is the oldest line's slot and stays 0 until the ring is full. With room for 3, a
        // fourth message goes into slot 0 and first_ becomes 1, so the order reads 1, 2, 0.
        first_ = (first_ + 1) % kMaxLines;
    }
    changed_ = true;
}

void LogViewer::TakePending() {
    std::vector<Line> taken;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        if (pending_.empty()) return;
        // Swapping keeps the lock short: threads that log do not wait while the lines are added.
        taken.swap(pending_);
    }
    for (const Line& l : taken) Add(l.level, l.message);
}

// Messages still in pending_ survive and appear at the next LateUpdate.
void LogViewer::Clear() {
    lines_.clear();
    first_ = 0;
    counts_[0] = counts_[1] = counts_[2] = 0;
    changed_ = true;
}

void LogViewer::Show() {
    if (RectTransform* w = window()) w->gameObject()->SetActive(true);
    changed_ = true;
    // Comes after the window's state has changed, because the popup's visibility is derived from
    // it.
    UpdatePopup();
}

void LogViewer::Hide() {
    if (RectTransform* w = window()) w->gameObject()->SetActive(false);
    UpdatePopup();
}

bool LogViewer::isWindowShown() const {
    RectTransform* w = window();
    return w && w->gameObject()->activeSelf();
}

void LogViewer::SetPopupEnabled(bool on) {
    popupEnabled_ = on;
    UpdatePopup();
}

void LogViewer::UpdatePopup() {
    if (RectTransform* p = popup()) {
        const bool show = popupEnabled_ && !isWindowShown();
        if (p->gameObject()->activeSelf() != show) p->gameObject()->SetActive(show);
    }
}

void LogViewer::Resize() {
    RectTransform* w = window();
    if (!w) return;
    const float bottom = w->anchorMin().y;
    // Cycles the lower edge through 0, 0.8, 0.5 and back to 0. The thresholds lie between these
    // steps, so small rounding errors do not matter.
    const float next = bottom > 0.65f ? 0.5f : bottom > 0.25f ? 0.0f : 0.8f;
    w->SetAnchorMin({w->anchorMin().x, next});
    changed_ = true;
}

void LogViewer::UpdateCounts() {
    scratch_ = "Logs   i " + std::to_string(counts_[0]) + "   w " + std::to_string(counts_[1]) +
               "   e " + std::to_string(counts_[2]);
    if (Text* t = title_.get()) t->SetText(scratch_);
    scratch_ = "i " + std::to_string(counts_[0]) + "  w " + std::to_string(counts_[1]) + "  e " +
               std::to_string(counts_[2]);
    if (Text* t = popupText_.get()) t->SetText(scratch_);
}

void LogViewer::UpdateRows() {
    ScrollRect* scroll = scroll_.get();
    if (!scroll || !scroll->content || !isWindowShown()) return;
    RectTransform* content = scroll->content.get();
    RectTransform* view =
        scroll->viewport ? scroll->viewport.get() : content->parentRectTransform();
    const float viewHeight = view ? view->rect().height : 0;
    // Read before the height changes, since the new height would shift the normalized position. A
    // list resting at the bottom then follows new messages, while one scrolled up is not pulled
    // down.
    const bool atBottom = scroll->verticalNormalizedPosition() <= 0.001f;
    // At least as tall as the view, also when there are few lines or none.
    const float height = std::max(viewHeight, float(lines_.size()) * kRowHeight);
    if (content->sizeDelta().y != height) {
        content->SetSizeDelta({content->sizeDelta().x, height});
        if (atBottom) scroll->SetVerticalNormalizedPosition(0);
    }
    // Rows for what the view shows, plus one for a partly visible row at each end.
    const size_t needed = size_t(std::ceil(viewHeight / kRowHeight)) + 2;
    // The pool only grows. A view 7.5 rows high needs 8 + 2 = 10 texts, however many lines are
    // held.
    while (rows_.size() < needed) {
        Text* row = DefaultControls::CreateText("Row", content->transform(), "", 28);
        RectTransform* rt = row->rectTransform();
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({-24, kRowHeight});
        row->SetAlignment(TextAnchor::MiddleLeft);
        row->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        row->raycastTarget = false;
        rows_.push_back(row);
    }
    // The position can be negative when the list is dragged past its top, and a negative float
    // must not be converted to size_t.
    const float scrolled = std::max(0.0f, content->anchoredPosition().y);
    const size_t top = size_t(scrolled / kRowHeight);
    for (size_t i = 0; i < rows_.size(); ++i) {
        Text* row = rows_[i].get();
        if (!row) continue;
        const size_t index = top + i;
        const bool used = index < lines_.size();
        if (row->gameObject()->activeSelf() != used) row->gameObject()->SetActive(used);
        if (!used) continue;
        // Index 0 is the oldest line. The modulo is never by zero, because an empty list leaves
        // every row unused above.
        const Line& line = lines_[(first_ + index) % lines_.size()];
        // Only the first line of a message: the list is one row per message.
        const size_t eol = line.message.find('\n');
        row->SetText(eol == std::string::npos ? std::string_view(line.message)
                                              : std::string_view(line.message).substr(0, eol));
        row->SetColor(kLevelColors[int(line.level)]);
        // Rows hang from the content's top edge and y points up, so later lines get more negative
        // positions.
        row->rectTransform()->SetAnchoredPosition({0, -float(index) * kRowHeight});
    }
}

void LogViewer::LateUpdate() {
    // Taken first, so that messages queued since the last frame are counted and shown in this one.
    TakePending();
    if (changed_) {
        UpdateCounts();
        changed_ = false;
    }
    UpdateRows();
}

void LogViewer::Reflect(TypeBuilder<LogViewer>& t) {
    t.PrivateField("popupEnabled", &LogViewer::popupEnabled_);
    t.Method("Show", &LogViewer::Show);
    t.Method("Hide", &LogViewer::Hide);
    t.Method("Resize", &LogViewer::Resize);
    t.Method("Clear", &LogViewer::Clear);
    t.Property("PopupEnabled", &LogViewer::popupEnabled, &LogViewer::SetPopupEnabled);
}

}  // namespace engine
