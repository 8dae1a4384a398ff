#pragma once
// InputField: a one-line text field.
//
// A press on the field selects it and starts editing with the caret at the pressed character.
// While editing, the characters typed this frame (Input::inputString(), text entry from the window
// or the input timeline) are inserted at the caret, as far as the content type allows:
//   Standard       anything (control characters aside);
//   IntegerNumber  digits, and a minus sign as the first character;
//   DecimalNumber  digits, a minus sign as the first character and one decimal point ('.';
//                  a typed ',' counts as '.').
// Backspace and Delete remove characters, Left/Right/Home... move the caret (Up and Down go to the
// start and the end). Return ends editing and submits; Escape ends editing and restores the text it
// had when editing began. Pressing elsewhere ends editing too. onValueChanged receives the text
// (a string) after every change, onEndEdit when editing ends, onSubmit on Return.
//
// `textComponent` shows the text, `placeholder` shows while the text is empty, and a caret bar is
// drawn as a child while editing, blinking every caretBlinkRate seconds of real time.

#include <string>
#include <string_view>

#include "engine/reflect/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Text;

enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };

class InputField : public Selectable {
    ENGINE_TYPE(InputField, Selectable)
public:
    HandlerList onValueChanged;
    HandlerList onEndEdit;
    HandlerList onSubmit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    /// Most characters the text may hold (0: no limit).
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};

    const std::string& text() const { return text_; }
    /// Replaces the text (filtered by the content type) and raises onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends editing (raising onEndEdit) — also when the field stays selected.
    void DeactivateInputField();
    /// The caret, as a character index.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int index);

    /// Whether `c` may be inserted before character `index` of `text` under `type`.
    static bool IsValidCharacter(ContentType type, std::string_view text, int index, char32_t c);

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    static void Reflect(TypeBuilder<InputField>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void Assign(std::string_view text, bool notify);
    void Insert(std::string_view typed);
    void Erase(int from, int to);
    void UpdateLabel();
    void UpdateCaret();
    int length() const;
    size_t ByteOf(int index) const;

    std::string text_;
    std::string original_;
    bool focused_ = false;
    int caret_ = 0;
    Ref<Image> caretImage_;
    float blinkStart_ = 0;
    std::string scratch_;
};

}  // namespace engine
