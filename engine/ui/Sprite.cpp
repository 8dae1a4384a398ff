/*
 * Builds sprites either from values given in code or from a JSON description. LoadFile checks the
 * description field by field, loads the texture, then hands everything to Create, which fills in
 * defaults. Bad content ends in a ContentError that carries the asset path and, where one field is
 * to blame, its JSON path.
 */
#include "engine/ui/Sprite.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector4 border,
                                       float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = texture;
    // A rectangle without area means the whole texture. With no texture there is no size to take,
    // so the rectangle stays as given.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = Rect(0, 0, float(texture->width()), float(texture->height()));
    s->rect_ = rect;
    s->border_ = border;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Vector4 Sprite::uv() const {
    const Texture2D* t = texture_.get();
    // Without a usable size the division below would fail, so the full 0..1 range is returned.
    if (!t || t->width() < 1 || t->height() < 1) return {0, 0, 1, 1};
    const float w = float(t->width()), h = float(t->height());
    // A 64 by 64 rectangle at (32, 0) in a 128 by 128 texture gives (0.25, 0, 0.75, 0.5).
    return {rect_.xMin() / w, rect_.yMin() / h, rect_.xMax() / w, rect_.yMax() / h};
}

std::unique_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file,
                                         const std::string& assetPath) {
    std::ifstream in(file);
    if (!in) throw ContentError(assetPath, "", "cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(assetPath, "", std::string("is not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw ContentError(assetPath, "", "must be a JSON object");
    // Unknown keys are rejected, so a misspelt optional field is reported instead of silently
    // taking its default.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "texture" && it.key() != "border" && it.key() != "rect" &&
            it.key() != "pixelsPerUnit")
            throw ContentError(assetPath, "/" + it.key(),
                               "is not a sprite field (texture, border, rect, pixelsPerUnit)");
    if (!j.contains("texture") || !j["texture"].is_string())
        throw ContentError(assetPath, "/texture", "must name the sprite's texture file");
    // Returns an empty vector when the key is absent, which the Create call below reads as "use
    // the default"; a present key must have exactly `count` numbers.
    auto numbers = [&](const char* key, int count) {
        std::vector<float> v;
        if (!j.contains(key)) return v;
        const auto& a = j[key];
        if (!a.is_array() || int(a.size()) != count)
            throw ContentError(assetPath, std::string("/") + key,
                               "must be an array of " + std::to_string(count) + " numbers");
        for (const auto& n : a) {
            if (!n.is_number())
                throw ContentError(assetPath, std::string("/") + key, "must hold numbers");
            v.push_back(n.get<float>());
        }
        return v;
    };
    // The texture loads through the database (cached, errors naming its own file).
    auto* texture = Engine::Current().assets().Load<Texture2D>(j["texture"].get<std::string>());
    const auto border = numbers("border", 4);
    const auto rect = numbers("rect", 4);
    float ppu = 100;
    if (j.contains("pixelsPerUnit")) {
        // The type test comes first because get<float>() on a non-number throws the JSON library's
        // own exception, not a ContentError.
        if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
            throw ContentError(assetPath, "/pixelsPerUnit", "must be a positive number");
        ppu = j["pixelsPerUnit"].get<float>();
    }
    auto s = Create(
        texture, rect.empty() ? Rect() : Rect(rect[0], rect[1], rect[2], rect[3]),
        border.empty() ? Vector4() : Vector4(border[0], border[1], border[2], border[3]), ppu);
    // Cuts at the first dot, so "panel.sprite.json" is named "panel".
    s->SetName(file.filename().string().substr(0, file.filename().string().find('.')));
    return s;
}

void Sprite::Reflect(TypeBuilder<Sprite>&) {}

}  // namespace engine
