/*
 * Keeps a material's named values in a flat list keyed by integer ids, and fills that list from
 * JSON. Names become ids through one process-wide table, so lookups inside a material compare
 * ints, not strings. Setters reach the list through Slot(), which finds or appends an entry and
 * raises version_; getters go through Find() and fall back to a default when the entry is absent.
 * The shader is held by name and looked up on first request, so loading a material file does not
 * load its shader, while the textures it names are loaded at once.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/ValueCodec.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // id 0 is "no property"
};

// A function-local static, so it is built on first call: namespace-scope constants such as
// kColorId, here and in other source files, call PropertyToID during static initialisation, in no
// fixed order between files.
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

const int kColorId = Material::PropertyToID("_Color");

}  // namespace

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

// The suffix is added to whatever name the source has, so copying "Floor (Instance)" gives "Floor
// (Instance) (Instance)".
std::shared_ptr<Material> Material::CopyOf(const Material& source) {
    auto m = std::make_shared<Material>(source.shaderName_);
    m->SetName(source.name() + std::string(kInstanceSuffix));
    m->CopyPropertiesFrom(source);
    m->isInstance_ = true;
    return m;
}

void Material::CopyPropertiesFrom(const Material& source) {
    // Copying onto itself changes nothing, so it must not raise the version and make dependants
    // redo their work.
    if (&source == this) return;
    if (shaderName_ != source.shaderName_) shaderName_ = source.shaderName_;
    // May still be null; shader() then looks it up by the name copied above.
    shader_ = source.shader_;
    renderQueue = source.renderQueue;
    cull = source.cull;
    properties_ = source.properties_;
    // Advances this material's own counter instead of taking the source's, so a value seen earlier
    // by a dependant does not come back.
    ++version_;
}

int Material::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // The next free index is the id. The table starts with the empty entry 0, so the first name
    // gets 1 and the second 2, and names[id] leads back to the name.
    const int id = int(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into the names vector, which may move when a new name is registered: copy
// the string if it must outlive that.
const std::string& Material::PropertyName(int id) {
    const PropertyNames& n = Names();
    return id > 0 && id < int(n.names.size()) ? n.names[size_t(id)] : n.names[0];
}

void Material::SetShaderName(std::string_view name) {
    if (name == shaderName_) return;
    ++version_;
    shaderName_ = name;
    // Drops the pointer found for the old name; without this, shader() would go on returning the
    // previous shader.
    shader_ = nullptr;
}

Shader* Material::shader() const {
    // If the lookup throws, shader_ stays null, so the next call tries again.
    if (!shader_) shader_ = Shader::Find(shaderName_);
    return shader_;
}

bool Material::isTransparent() const {
    switch (renderQueue) {
        case RenderQueue::Opaque:
            return false;
        case RenderQueue::Transparent:
        case RenderQueue::Decal:
            return true;
        case RenderQueue::Auto:
            break;
    }
    const Property* p = Find(kColorId);
    // The margin keeps near-opaque colours in the opaque pass: alpha 0.9995 counts as opaque, 0.99
    // as transparent. With no main colour the material is opaque, which agrees with the white that
    // color() reports.
    return p && p->kind == PropertyKind::Color && p->color.a < 0.999f;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

Material::Property& Material::Slot(int id, PropertyKind kind) {
    ++version_;  // every setter comes through here
    for (Property& p : properties_) {
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    }
    // Appending may move the list, so a Property pointer or reference held from before is no
    // longer valid.
    Property& p = properties_.emplace_back();
    p.id = id;
    p.kind = kind;
    return p;
}

void Material::SetColor(int id, const Color& c) {
    Slot(id, PropertyKind::Color).color = c;
}
Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p && p->kind == PropertyKind::Color ? p->color : Color::clear();
}
void Material::SetFloat(int id, float v) {
    Slot(id, PropertyKind::Float).floatValue = v;
}
float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    if (!p) return 0;
    // Numbers convert between the two kinds: an Int 3 reads as 3.0 here, and GetInt cuts a Float
    // 2.9 to 2.
    return p->kind == PropertyKind::Int ? float(p->intValue) : p->floatValue;
}
void Material::SetInt(int id, int v) {
    Slot(id, PropertyKind::Int).intValue = v;
}
int Material::GetInt(int id) const {
    const Property* p = Find(id);
    if (!p) return 0;
    return p->kind == PropertyKind::Float ? int(p->floatValue) : p->intValue;
}
void Material::SetFloatArray(int id, std::span<const float> values) {
    std::vector<float>& a = Slot(id, PropertyKind::FloatArray).floatArray;
    a.resize(values.size());  // keeps capacity: per-frame graph updates do not allocate
    std::copy(values.begin(), values.end(), a.begin());
}
// The span views the property's own storage, so a later SetFloatArray with more values can leave
// it dangling.
std::span<const float> Material::GetFloatArray(int id) const {
    const Property* p = Find(id);
    if (!p || p->kind != PropertyKind::FloatArray) return {};
    return p->floatArray;
}
void Material::SetTexture(int id, Texture2D* t) {
    // A null texture still leaves an entry: HasProperty is then true although GetTexture returns
    // null.
    Slot(id, PropertyKind::Texture).texture = t;
}
Texture2D* Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == PropertyKind::Texture ? p->texture.get() : nullptr;
}

Color Material::color() const {
    const Property* p = Find(kColorId);
    return p && p->kind == PropertyKind::Color ? p->color : Color::white();
}
void Material::SetColorMain(const Color& c) {
    SetColor(kColorId, c);
}

// -- Loading --

namespace {

using json = nlohmann::json;

// Matches names exactly, case included. On anything else the error lists the choices, such as "one
// of Off, Front, Back"; the function has no return after it and relies on FailExpected throwing.
template <class E>
E ReadEnum(const json& v, SerializeContext& ctx,
           std::initializer_list<std::pair<const char*, E>> members) {
    if (v.is_string()) {
        for (const auto& [name, value] : members)
            if (v.get<std::string>() == name) return value;
    }
    std::string names;
    for (const auto& m : members) names += (names.empty() ? "" : ", ") + std::string(m.first);
    ctx.FailExpected("one of " + names, v);
}

// `key` must be present, since operator[] on a const json does not insert; callers pass the key
// they have just met. The result refers into `doc`, which must outlive it.
const json& ObjectAt(const json& doc, const char* key, SerializeContext& ctx) {
    const json& v = doc[key];
    if (!v.is_object()) ctx.FailExpected("an object of named properties", v);
    return v;
}

}  // namespace

std::unique_ptr<Material> Material::LoadFile(const std::filesystem::path& file,
                                             const std::string& assetPath) {
    SerializeContext ctx(assetPath);
    json doc = ContentJson::Read(file, assetPath);
    if (!doc.is_object()) ctx.FailExpected("a material object", doc);

    auto m = std::make_unique<Material>();
    // A json object iterates in sorted key order, not file order. A name listed under both
    // "colors" and "textures" therefore ends as a texture, because the later Set replaces the
    // kind.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // Adds the key to the path that errors report; the inner scopes add the property name and
        // array index in the same way.
        SerializeContext::Scope s(ctx, key);
        const json& v = it.value();
        if (key == "shader") {
            if (!v.is_string() || v.get<std::string>().empty())
                ctx.FailExpected("a shader name", v);
            // Written directly because the material is new: no shader is cached yet and nobody has
            // read its version.
            m->shaderName_ = v.get<std::string>();
        } else if (key == "renderQueue") {
            m->renderQueue = ReadEnum<RenderQueue>(v, ctx,
                                                   {{"Auto", RenderQueue::Auto},
                                                    {"Opaque", RenderQueue::Opaque},
                                                    {"Transparent", RenderQueue::Transparent},
                                                    {"Decal", RenderQueue::Decal}});
        } else if (key == "cull") {
            m->cull = ReadEnum<CullMode>(
                v, ctx,
                {{"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}});
        } else if (key == "colors") {
            for (auto& [name, value] : ObjectAt(doc, "colors", ctx).items()) {
                SerializeContext::Scope p(ctx, name);
                Color c;
                ValueCodec<Color>::Read(c, value, ctx);
                m->SetColor(name, c);
            }
        } else if (key == "floats") {
            for (auto& [name, value] : ObjectAt(doc, "floats", ctx).items()) {
                SerializeContext::Scope p(ctx, name);
                float f = 0;
                ValueCodec<float>::Read(f, value, ctx);
                m->SetFloat(name, f);
            }
        } else if (key == "ints") {
            for (auto& [name, value] : ObjectAt(doc, "ints", ctx).items()) {
                SerializeContext::Scope p(ctx, name);
                // Checked before the codec runs: 2.0 is parsed as a floating-point number and is
                // refused, while 2 passes.
                if (!value.is_number_integer()) ctx.FailExpected("a whole number", value);
                int n = 0;
                ValueCodec<int>::Read(n, value, ctx);
                m->SetInt(name, n);
            }
        } else if (key == "floatArrays") {
            for (auto& [name, value] : ObjectAt(doc, "floatArrays", ctx).items()) {
                SerializeContext::Scope p(ctx, name);
                if (!value.is_array()) ctx.FailExpected("an array of numbers", value);
                std::vector<float> values;
                for (size_t i = 0; i < value.size(); ++i) {
                    SerializeContext::Scope e(ctx, i);
                    float f = 0;
                    ValueCodec<float>::Read(f, value[i], ctx);
                    values.push_back(f);
                }
                m->SetFloatArray(name, values);
            }
        } else if (key == "textures") {
            for (auto& [name, value] : ObjectAt(doc, "textures", ctx).items()) {
                SerializeContext::Scope p(ctx, name);
                if (value.is_null()) {
                    // An explicit null records the property with no texture, unlike leaving the
                    // name out.
                    m->SetTexture(name, nullptr);
                    continue;
                }
                if (!value.is_string()) ctx.FailExpected("a texture path or null", value);
                try {
                    m->SetTexture(name, Engine::Current().assets().Load<Texture2D>(
                                            value.get<std::string>(), ctx));
                } catch (const ContentError& e) {
                    // Name the material that asked for it, not only the missing texture.
                    ctx.Fail("texture " + value.get<std::string>() + ": " + e.problem());
                }
            }
        } else {
            ctx.Fail("unknown key \"" + key +
                     "\" in a material (expected shader, renderQueue, cull, colors, floats, ints, "
                     "floatArrays, textures)");
        }
    }
    return m;
}

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("renderQueue", &Material::renderQueue);
    t.Field("cull", &Material::cull);
    t.Property("shaderName", &Material::shaderName);
    t.Property("color", &Material::color, &Material::SetColorMain);
    t.Property("isInstance", &Material::isInstance);
}

}  // namespace engine
