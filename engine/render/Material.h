#pragma once
// Material: how a surface is drawn — a shader (by name) and named properties that become the
// shader's uniforms of the same names: colours, floats, ints, float arrays and textures. Assets
// live in content files "*.material.json":
//
//     {"shader": "Standard", "renderQueue": "Auto", "cull": "Back",
//      "colors": {"_Color": [0.8, 0.1, 0.1, 1]}, "floats": {"_Glossiness": 0.4},
//      "ints": {"GraphValues_Length": 0}, "floatArrays": {"GraphValues": [0, 0.5]},
//      "textures": {"_MainTex": "textures/Floor.png"}}
//
// Every key is optional; an unknown key, a wrong value or a missing texture stops the load with the
// file and JSON path named. Properties are found by name or by an id from PropertyToID(name),
// computed once, which per-frame code should prefer (no string hashing per call).
//
// Renderers share materials; a renderer's `material()` makes a per-renderer copy (an instance) on
// first use, so writing it changes that renderer only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Shader;

/// Which pass draws the material. Auto: opaque, or transparent while the main colour's alpha is
/// below 1 (walls faded by alpha then need no other change). Decal: blended like a transparent
/// material, but drawn right after the opaque pass and before anything transparent, with every
/// decal of one material drawn together whatever its distance: flat marks on the floor (sight
/// cones), whose order among themselves does not show, so any number of them costs one draw per
/// material.
enum class RenderQueue { Auto = 0, Opaque = 1, Transparent = 2, Decal = 3 };
enum class CullMode { Off = 0, Front = 1, Back = 2 };

class Material : public Asset, public std::enable_shared_from_this<Material> {
    ENGINE_TYPE(Material, Asset)
public:
    enum class PropertyKind { Color, Float, Int, FloatArray, Texture };
    struct Property {
        int id = 0;
        PropertyKind kind = PropertyKind::Float;
        Color color;
        float floatValue = 0;
        int intValue = 0;
        std::vector<float> floatArray;
        Ref<Texture2D> texture;
    };

    Material() = default;
    explicit Material(std::string shaderName);
    /// A copy of `source` (shader, queue, culling and every property), named after it with
    /// kInstanceSuffix.
    static std::shared_ptr<Material> CopyOf(const Material& source);
    static constexpr std::string_view kInstanceSuffix = " (Instance)";
    /// Makes this material draw as `source` does (shader, queue, culling and every property),
    /// keeping its name and its buffers: redoing a derived material allocates nothing.
    void CopyPropertiesFrom(const Material& source);

    /// Reads a *.material.json file; throws ContentError naming `assetPath` and the JSON path.
    static std::unique_ptr<Material> LoadFile(const std::filesystem::path& file,
                                              const std::string& assetPath);

    /// The process-wide id of a property name (the same name always gives the same id).
    static int PropertyToID(std::string_view name);
    /// The name behind an id ("" for an unknown id).
    static const std::string& PropertyName(int id);

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string_view name);
    /// The shader, loaded on first use (throws ContentError when its files are missing).
    Shader* shader() const;

    RenderQueue renderQueue = RenderQueue::Auto;
    CullMode cull = CullMode::Back;
    /// True when drawn in the transparent pass (see RenderQueue).
    bool isTransparent() const;
    bool isDecal() const { return renderQueue == RenderQueue::Decal; }

    // -- Properties (a Set replaces any property of that name, whatever its kind) --
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    bool HasProperty(int id) const { return Find(id) != nullptr; }

    void SetColor(std::string_view name, const Color& c) { SetColor(PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    /// The colour, or black (0, 0, 0, 0) when the material has none by that name.
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int v) { SetInt(PropertyToID(name), v); }
    void SetInt(int id, int v);
    int GetInt(std::string_view name) const { return GetInt(PropertyToID(name)); }
    int GetInt(int id) const;
    /// Copies the values into the property's own storage (no allocation when it already holds at
    /// least that many). The shader's array size caps how many reach the GPU.
    void SetFloatArray(std::string_view name, std::span<const float> v) {
        SetFloatArray(PropertyToID(name), v);
    }
    void SetFloatArray(int id, std::span<const float> values);
    /// Empty when there is no such array.
    std::span<const float> GetFloatArray(std::string_view name) const {
        return GetFloatArray(PropertyToID(name));
    }
    std::span<const float> GetFloatArray(int id) const;
    void SetTexture(std::string_view name, Texture2D* t) { SetTexture(PropertyToID(name), t); }
    void SetTexture(int id, Texture2D* t);
    Texture2D* GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
    Texture2D* GetTexture(int id) const;

    /// The main colour, property "_Color" (white when absent).
    Color color() const;
    void SetColorMain(const Color& c);  // reflected as the "color" property

    const std::vector<Property>& properties() const { return properties_; }
    /// The property with that id, or null.
    const Property* Find(int id) const;

    /// Bumped by every property or shader change (not by renderQueue or cull, which are plain
    /// fields): whoever derives data from the material knows when to redo it.
    std::uint64_t version() const { return version_; }

    /// True for a per-renderer copy made by a renderer's material()/materials().
    bool isInstance() const { return isInstance_; }

    static void Reflect(TypeBuilder<Material>& t);

private:
    Property& Slot(int id, PropertyKind kind);

    std::string shaderName_ = "Standard";
    mutable Shader* shader_ = nullptr;
    std::vector<Property> properties_;
    bool isInstance_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace engine
