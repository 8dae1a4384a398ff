#pragma once
// Image: a sprite (or plain colour without one) drawn in its rectangle.
//   Simple  the sprite stretched over the rectangle (or fitted inside with preserveAspect);
//   Sliced  the sprite's borders kept at their size and the middle stretched (rounded panels);
//   Filled  only the `fillAmount` part, growing from the left (Horizontal) or bottom (Vertical).
// Its preferred layout size is the sprite's size.

#include "engine/reflect/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic, public ILayoutElement {
    ENGINE_TYPE(Image, Graphic)
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s);
    ImageType type() const { return type_; }
    void SetType(ImageType t);
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    bool fillCenter = true;

    /// Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    Texture2D* mainTexture() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    static void Reflect(TypeBuilder<Image>& t);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void GeometryRoom(size_t& vertices, size_t& indices) const override;

private:
    void Sliced(VertexHelper& vh, const Rect& r) const;

    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1;
};

}  // namespace engine
