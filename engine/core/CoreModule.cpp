/*
 * Registers the core's reflected types, the key names and the two JSON loaders. Both loaders parse
 * the whole file first; the asset loader then creates the type the document names and fills its
 * fields, while the prefab loader hands the document to a Prefab. References in an asset's fields
 * go through AssetContext back to AssetDatabase::Load, so one load can start others before it
 * ends.
 */
#include "engine/core/CoreModule.h"

#include <fstream>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyCode.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Assets refer to other assets only: scene objects are not theirs to hold.
class AssetContext : public SerializeContext {
public:
    using SerializeContext::SerializeContext;
    Object* ReadReference(const json& in, const TypeInfo& expected) override {
        if (in.is_null()) return nullptr;
        // The size test refuses extra keys beside "asset".
        if (!in.is_object() || !in.contains("asset") || !in["asset"].is_string() || in.size() != 1)
            FailExpected("null or an asset reference {\"asset\": path}", in);
        // Stays open during Load, which reports a refused path at the context's current place.
        Scope s(*this, "asset");
        Asset* a = Engine::Current().assets().Load(in["asset"].get<std::string>(), *this);
        // A field that expects a GameObject gets the prefab's root; one that expects a Prefab or
        // any Asset gets the prefab itself.
        if (auto* prefab = dynamic_cast<Prefab*>(a); prefab && !a->GetType().IsA(expected))
            return prefab->root();
        return a;
    }
};

std::unique_ptr<Asset> ReadJsonAsset(const json& doc, AssetContext& ctx);

std::unique_ptr<Asset> LoadJsonAsset(const std::filesystem::path& file, const std::string& path) {
    json doc = ContentJson::Read(file, path);
    AssetContext ctx(path);
    return ctx.Guard([&] { return ReadJsonAsset(doc, ctx); });
}

std::unique_ptr<Asset> ReadJsonAsset(const json& doc, AssetContext& ctx) {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        ctx.FailExpected("an asset {\"type\": name, \"fields\": {...}}", doc);
    // A misspelt "feilds" is reported here; otherwise the asset would load with its default values
    // and no message.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields") {
            SerializeContext::Scope s(ctx, it.key());
            ctx.Fail("unknown key \"" + ContentError::Excerpt(it.key()) +
                     "\" in an asset (expected type, fields)");
        }
    }
    std::string problem;
    const TypeInfo* type;
    {
        // The block closes this scope before "fields" opens, so errors in the fields are not
        // placed under "type".
        SerializeContext::Scope s(ctx, "type");
        type = TypeRegistry::Instance().FindType(doc["type"].get<std::string>(), &problem);
        if (!type) ctx.Fail(problem);
        // Refuses types that are not assets, types that cannot be created, and Prefab, which has a
        // loader of its own.
        if (!type->IsA(TypeOf<Asset>()) || !type->canCreate() || type->IsA(TypeOf<Prefab>()))
            ctx.Fail("\"" + type->fullName() + "\" is not an asset type that content can make");
    }
    // The cast relies on the IsA test above. Ownership is taken before the fields are read, so a
    // failure there frees the half-filled asset.
    std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create()));
    if (doc.contains("fields")) {
        SerializeContext::Scope s(ctx, "fields");
        type->ReadFields(type->InstanceOf(*asset), doc["fields"], ctx);
    }
    return asset;
}

std::unique_ptr<Asset> LoadPrefab(const std::filesystem::path& file, const std::string& path) {
    json doc = ContentJson::Read(file, path);
    auto prefab = std::make_unique<Prefab>();
    prefab->SetDocument(std::move(doc), path);
    return prefab;
}

}  // namespace

void RegisterCoreModule() {
    TypeRegistry::Instance().Register("engine.core", "1.0.0", [](CodeModule& m) {
        m.Add<Object>("engine::Object");
        m.Add<Component>("engine::Component");
        m.Add<Behaviour>("engine::Behaviour");
        m.Add<Transform>("engine::Transform");
        m.Add<GameObject>("engine::GameObject");
        m.Add<Asset>("engine::Asset");
        m.Add<Prefab>("engine::Prefab");
        m.Add<Mesh>("engine::Mesh");
        // Keys are settings of components (hot keys), written by name in content files.
        std::vector<std::pair<std::string, std::int64_t>> keys;
        // Count is the end mark and gets no name: the values run from 0 to Count - 1.
        for (int k = 0; k < int(KeyCode::Count); ++k)
            keys.emplace_back(std::string(KeyName(KeyCode(k))), k);
        m.AddEnum<KeyCode>("engine::KeyCode", std::move(keys));
        // Engine registers this module before it makes its AssetDatabase, so both suffixes are
        // known by the first Load.
        AssetDatabase::RegisterLoader(".asset.json", &LoadJsonAsset);
        AssetDatabase::RegisterLoader(".prefab.json", &LoadPrefab);
    });
}

}  // namespace engine
