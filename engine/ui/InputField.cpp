/*
 * Stores the text as UTF-8 while the caret, the character limit and the validation count in
 * characters, converting between the two on each edit. Update passes typed characters to Insert
 * and keys to Erase or SetCaretPosition, while SetText and Escape go through Assign. An edit that
 * changes the text first runs UpdateLabel, which refreshes label, placeholder and caret, and then
 * raises onValueChanged unless told not to. The keyboard is read only while focused_ is set, and
 * the caret can be drawn only once Awake has made its image.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The limits are the first values that no longer fit in 7, 11 and 16 bits. The lead byte's high
// bits give the sequence length and each following byte carries six bits: 0xE9 becomes 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int CodepointCount(std::string_view s) {
    int n = 0;
    // NextCodepoint moves p forward, which is what ends the loop; an empty view gives 0.
    for (const char* p = s.data(); p < s.data() + s.size(); ++n)
        Font::NextCodepoint(p, s.data() + s.size());
    return n;
}

}  // namespace

bool InputField::IsValidCharacter(ContentType type, std::string_view text, int index, char32_t c) {
    if (c < 32 || c == 127) return false;
    if (type == ContentType::Standard) return true;
    // A digit may not go before a leading minus, or "-5" could turn into "3-5".
    if (c >= '0' && c <= '9') return !(index == 0 && !text.empty() && text[0] == '-');
    if (c == '-') return index == 0 && (text.empty() || text[0] != '-');
    // The point obeys the same rule: with "-5" in the field it is refused at index 0 but accepted
    // at 1, giving "-.5".
    if (type == ContentType::DecimalNumber && c == '.')
        return text.find('.') == std::string_view::npos &&
               !(index == 0 && !text.empty() && text[0] == '-');
    return false;
}

int InputField::length() const {
    return CodepointCount(text_);
}

// Walks from the start because characters differ in byte length: in "aéb" index 2 is byte 3. An
// index past the end gives the size, so inserting there appends.
size_t InputField::ByteOf(int index) const {
    const char* p = text_.data();
    const char* end = p + text_.size();
    for (int i = 0; i < index && p < end; ++i) Font::NextCodepoint(p, end);
    return size_t(p - text_.data());
}

void InputField::Awake() {
    Selectable::Awake();
    if (!textComponent) textComponent = gameObject()->GetComponentInChildren<Text>();
    if (Text* label = textComponent.get()) {
        // The caret lives under the label, in its rectangle's space; a copy of a field brings its
        // caret along, so an existing one is reused.
        Transform* existing = label->transform()->Find("Caret");
        GameObject* caret = existing ? existing->gameObject() : GameObject::Create("Caret");
        if (!existing) caret->transform()->SetParent(label->transform(), false);
        RectTransform::Of(caret);
        Image* image = caret->GetComponent<Image>();
        if (!image) image = caret->AddComponent<Image>();
        // Presses have to reach the field rather than stop at the caret bar.
        image->raycastTarget = false;
        image->SetColor(caretColor);
        caretImage_ = image;
        // Stays hidden until UpdateCaret runs with the field focused.
        caret->SetActive(false);
    }
}

void InputField::Start() {
    UpdateLabel();
}

void InputField::OnDisable() {
    // A field switched off in the middle of an edit still raises onEndEdit.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetText(std::string_view text) {
    Assign(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(text, false);
}

void InputField::Assign(std::string_view text, bool notify) {
    // Filtered as if typed, so a number field never holds what cannot be parsed.
    scratch_.clear();
    // The number of characters kept is also the index the next one would take, so each is judged
    // against those kept before it: "1-2a3" in an IntegerNumber field becomes "123". The argument
    // must not view scratch_, which has just been cleared.
    int count = 0;
    for (const char* p = text.data(); p < text.data() + text.size();) {
        const std::uint32_t c = Font::NextCodepoint(p, text.data() + text.size());
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!IsValidCharacter(contentType, scratch_, count, c)) continue;
        AppendUtf8(scratch_, c);
        ++count;
    }
    if (scratch_ == text_) return;
    text_ = scratch_;
    // A shorter text could otherwise leave the caret past the end.
    caret_ = std::min(caret_, length());
    UpdateLabel();
    if (notify) onValueChanged.InvokeWith(text_);
}

void InputField::Insert(std::string_view typed) {
    bool changed = false;
    int count = length();
    for (const char* p = typed.data(); p < typed.data() + typed.size();) {
        char32_t c = Font::NextCodepoint(p, typed.data() + typed.size());
        // Converted before the check, which knows only the point: typing "1,5" gives "1.5".
        if (contentType == ContentType::DecimalNumber && c == ',') c = '.';
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!IsValidCharacter(contentType, text_, caret_, c)) continue;
        scratch_.clear();
        AppendUtf8(scratch_, c);
        // Inserted one by one, so the next character is checked against a text that already holds
        // this one. With a limit of 5 and 4 characters present, typing "ab" adds only "a".
        text_.insert(ByteOf(caret_), scratch_);
        ++caret_;
        ++count;
        changed = true;
    }
    if (!changed) return;
    UpdateLabel();
    onValueChanged.InvokeWith(text_);
}

void InputField::Erase(int from, int to) {
    // The clamping makes Backspace at the start (-1 to 0) and Delete at the end (n to n + 1) empty
    // ranges, which change nothing and raise no event.
    from = std::max(0, from);
    to = std::min(length(), to);
    if (from >= to) return;
    const size_t a = ByteOf(from), b = ByteOf(to);
    text_.erase(a, b - a);
    caret_ = from;
    UpdateLabel();
    onValueChanged.InvokeWith(text_);
}

void InputField::SetCaretPosition(int index) {
    caret_ = std::clamp(index, 0, length());
    // Restarting the blink keeps the caret lit right after a move.
    blinkStart_ = Time::unscaledTime();
    UpdateCaret();
}

void InputField::ActivateInputField() {
    // Activating again while editing must not replace original_, the text Escape goes back to.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
    caret_ = length();
    blinkStart_ = Time::unscaledTime();
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls back in here returns at once instead of
    // raising onEndEdit twice.
    focused_ = false;
    UpdateCaret();
    onEndEdit.InvokeWith(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
    // Does nothing if selecting the field has already activated it, but restarts editing on a
    // field that stayed selected. It puts the caret at the end, so it has to come before the press
    // position is applied below.
    ActivateInputField();
    if (Text* label = textComponent.get()) {
        Vector2 local;
        if (auto* rt = label->rectTransform();
            rt && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      *rt, e.position, e.pressEventCamera, local))
            SetCaretPosition(label->CaretIndexAt(local));
    }
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) Insert(typed);
    if (Input::GetKeyDown(KeyCode::Backspace)) Erase(caret_ - 1, caret_);
    if (Input::GetKeyDown(KeyCode::Delete)) Erase(caret_, caret_ + 1);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::UpArrow)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::DownArrow)) SetCaretPosition(length());
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Restored before editing ends, so onEndEdit receives the old text; onValueChanged is
        // raised only if the text differs.
        Assign(original_, true);
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // onEndEdit comes before onSubmit, and the selection is dropped last; a deselect arriving
        // then finds focused_ already false and raises nothing more.
        DeactivateInputField();
        onSubmit.InvokeWith(text_);
        if (EventSystem* events = EventSystem::current();
            events && events->currentSelectedGameObject() == gameObject())
            events->SetSelectedGameObject(nullptr);
        return;
    }
    UpdateCaret();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) label->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Image* image = caretImage_.get();
    Text* label = textComponent.get();
    if (!image || !label) return;
    // The rate is half a blink period: at 0.85 the caret is lit for 0.85 s of every 1.7 s. A rate
    // of 0 or less becomes so long that the caret stays lit.
    const float rate = caretBlinkRate > 0 ? caretBlinkRate : 1e9f;
    const bool visible = focused_ && std::fmod(Time::unscaledTime() - blinkStart_, rate * 2) < rate;
    if (image->gameObject()->activeSelf() != focused_) image->gameObject()->SetActive(focused_);
    image->SetEnabled(visible);
    if (!focused_) return;
    const Vector3 at = label->CaretPosition(caret_);
    RectTransform* rt = image->rectTransform();
    const Rect parent = rt->parentRect();
    // Anchored to the parent's centre, so the parent rectangle's centre is subtracted from the
    // label position below. With the pivot at the bottom middle, at.y is the caret's foot and at.z
    // its top.
    rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    rt->SetPivot(Vector2(0.5f, 0));
    rt->SetSizeDelta(Vector2(caretWidth, at.z - at.y));
    rt->SetAnchoredPosition(Vector2(at.x, at.y) - parent.center());
    image->SetColor(caretColor);
}

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Field("onSubmit", &InputField::onSubmit);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("contentType", &InputField::contentType);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("caretBlinkRate", &InputField::caretBlinkRate);
    t.Field("caretColor", &InputField::caretColor);
    // "text" names the stored string itself, while the "Text" property sets it through SetText,
    // which filters and notifies.
    t.PrivateField("text", &InputField::text_);
    t.Property("Text", &InputField::text, &InputField::SetText);
    t.Method("ActivateInputField", &InputField::ActivateInputField);
    t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine
