/*
 * Builds trees of objects from JSON documents in two passes. The first creates objects, components
 * and nested prefab instances recursively, records their ids and queues each "fields" block; the
 * second reads the queued fields, when the ids they may refer to are all known. Ids are kept in
 * one scope per document or prefab instance, and a queued block remembers its scope so that
 * references resolve among the ids of the file that wrote them. The current file and path move
 * along with the work, so that a failure names the place in the content. Activation is a separate
 * step, left to the caller.
 */
#include "engine/core/ObjectLoader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using json = nlohmann::json;

namespace {
// The outermost instance is built at depth 0, so sixteen nested prefabs load and the seventeenth
// fails. Without a limit a prefab that contains itself would recurse without end.
constexpr int kMaxPrefabDepth = 16;
}

// The base class is given `file` before it is moved into the first scope, which is the one the
// loader's own documents use.
ObjectLoader::ObjectLoader(Engine& engine, std::string file)
    : SerializeContext(file), engine_(engine) {
    current_ = &NewScope(std::move(file));
}

// The reference is kept while further scopes are added (in current_, in queued fields, down the
// recursion of Build), so scopes_ must be a container whose elements stay in place when it grows.
ObjectLoader::IdScope& ObjectLoader::NewScope(std::string file) {
    scopes_.push_back(IdScope{std::move(file), {}});
    return scopes_.back();
}

// A missing file and a syntax error both become a ContentError with the content path, so callers
// meet one kind of failure for bad content.
json ObjectLoader::ReadDocument(const std::filesystem::path& contentDir, const std::string& path) {
    std::ifstream in(contentDir / path);
    if (!in)
        throw ContentError(path, "", "the file is missing (looked in " + contentDir.string() + ")");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ContentError(path, "", std::string("not valid JSON: ") + e.what());
    }
}

// Unknown keys are errors, so a misspelt "postion" is reported with the list of accepted keys
// instead of leaving the object silently at its default. `entry` must already be known to be a
// JSON object, because key() throws for the elements of other values.
void ObjectLoader::CheckKeys(const json& entry, std::initializer_list<const char*> allowed,
                             const char* what) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        // Puts the offending key itself on the path that Fail reports.
        Scope s(*this, it.key());
        Fail("unknown key \"" + it.key() + "\" in " + what + " (expected one of: " + list + ")");
    }
}

// Loads into `scene`, or detached when it is null. Queued fields point into `doc`, which must
// therefore stay unchanged until this returns. Documents loaded one after another by the same
// loader share the first scope: a later one can refer to ids of an earlier one, and an id used in
// both is an error.
std::vector<GameObject*> ObjectLoader::LoadDocument(const json& doc, Scene* scene,
                                                    Transform* parent) {
    scene_ = scene;
    if (!doc.is_object()) FailExpected("a document {\"objects\": [...]}", doc);
    CheckKeys(doc, {"objects"}, "a document");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        FailExpected("a document {\"objects\": [...]}", doc);
    const json& objects = doc["objects"];
    std::vector<GameObject*> top;
    {
        Scope s(*this, "objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            Scope item(*this, i);
            top.push_back(Build(objects[i], parent, *current_, 0));
        }
    }
    // Has to follow the whole build: a field of the first object may refer to the id of the last
    // one.
    ApplyPendingFields();
    roots_.insert(roots_.end(), top.begin(), top.end());
    return top;
}

// Goes through the top objects of all documents loaded so far. Detached objects are skipped, as
// there is no scene for them to become active in.
void ObjectLoader::Activate() {
    if (!scene_) return;
    for (GameObject* go : roots_) go->RefreshActiveInHierarchy();
}

// The id is optional; an object without one just cannot be the target of a "ref". emplace keeps
// the first holder of an id, and its false result is what reveals the duplicate.
void ObjectLoader::AddId(const json& entry, Object& target, IdScope& scope) {
    auto it = entry.find("id");
    if (it == entry.end()) return;
    Scope s(*this, "id");
    if (!it->is_string()) FailExpected("an id string", *it);
    if (!scope.ids.emplace(it->get<std::string>(), &target).second)
        Fail("the id \"" + it->get<std::string>() + "\" is used twice in this file");
}

// Creates the object, its components and then its children's subtrees, depth first. Other code
// counts on this order: RenewIds and RegisterBehaviours in ObjectLifetime.cpp walk a copy in the
// same way.
GameObject* ObjectLoader::Build(const json& entry, Transform* parent, IdScope& scope, int depth) {
    if (!entry.is_object()) FailExpected("an object entry", entry);
    if (entry.contains("prefab")) return BuildPrefabInstance(entry, parent, scope, depth);
    CheckKeys(entry,
              {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
               "components", "children"},
              "an object");
    GameObject* go = engine_.NewObject(scene_);
    // Attached before the keys are read; position, rotation and scale are then set as values local
    // to this parent.
    if (parent) go->transform()->AttachTo(parent, -1);
    AddId(entry, *go, scope);
    ReadObjectKeys(entry, *go);
    if (entry.contains("components")) {
        Scope s(*this, "components");
        ReadComponents(entry["components"], *go, scope);
    }
    BuildChildren(entry, *go, scope, depth);
    return go;
}

// Serves plain objects and prefab instances alike; for an instance the children are added to those
// the prefab brought. The depth is passed on unchanged because it counts nested prefabs, not
// levels of the hierarchy.
void ObjectLoader::BuildChildren(const json& entry, GameObject& parent, IdScope& scope, int depth) {
    auto it = entry.find("children");
    if (it == entry.end()) return;
    Scope s(*this, "children");
    if (!it->is_array()) FailExpected("a list of objects", *it);
    for (size_t i = 0; i < it->size(); ++i) {
        Scope item(*this, i);
        Build((*it)[i], parent.transform(), scope, depth);
    }
}

// Only keys that are present change the object. Prefab instances and overrides depend on this: an
// entry with just "position" keeps the prefab's name, tag, layer, rotation and scale.
void ObjectLoader::ReadObjectKeys(const json& entry, GameObject& go) {
    if (auto it = entry.find("name"); it != entry.end()) {
        Scope s(*this, "name");
        if (!it->is_string()) FailExpected("a name", *it);
        go.SetName(it->get<std::string>());
    } else if (go.name().empty()) {
        // Reached only when the object has no name yet, so a prefab instance already named after
        // its prefab keeps that name.
        go.SetName("GameObject");
    }
    if (auto it = entry.find("tag"); it != entry.end()) {
        Scope s(*this, "tag");
        if (!it->is_string()) FailExpected("a tag", *it);
        go.SetTag(it->get<std::string>());
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        Scope s(*this, "layer");
        // The type is tested first, so 2.5 or "3" is refused before get<int> could convert or
        // throw.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
            FailExpected("a layer number from 0 to 31", *it);
        go.SetLayer(it->get<int>());
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        Scope s(*this, "active");
        if (!it->is_boolean()) FailExpected("true or false", *it);
        // Written straight to the field, so that loading wakes nothing; the state takes effect
        // when Activate or the caller refreshes the finished tree.
        go.activeSelf_ = it->get<bool>();
    }
    Transform& t = *go.transform();
    if (auto it = entry.find("position"); it != entry.end()) {
        Scope s(*this, "position");
        Vector3 p;
        TypeOf<Vector3>().Read(&p, *it, *this);
        t.SetLocalPosition(p);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        Scope s(*this, "rotation");
        Quaternion r;
        TypeOf<Quaternion>().Read(&r, *it, *this);
        t.SetLocalRotation(r);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        Scope s(*this, "scale");
        Vector3 sc;
        TypeOf<Vector3>().Read(&sc, *it, *this);
        t.SetLocalScale(sc);
    }
}

// Resolves a component name for component lists, overrides and references alike, so a type that
// cannot be created cannot be named in the latter two either.
const TypeInfo& ObjectLoader::ComponentType(const json& name) {
    Scope s(*this, "type");
    std::string problem;
    const std::string typeName = name.get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().FindType(typeName, &problem);
    if (!type) Fail(problem);
    // Tested ahead of the general check so that the author of the content learns where the
    // Transform's values belong.
    if (type->IsA(TypeOf<Transform>()))
        Fail("the Transform is set with the object's position, rotation and scale");
    if (!type->IsA(TypeOf<Component>()) || !type->canCreate())
        Fail("\"" + typeName + "\" is not a component that content can add");
    return *type;
}

void ObjectLoader::ReadComponents(const json& list, GameObject& go, IdScope& scope) {
    if (!list.is_array()) FailExpected("a list of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
        Scope item(*this, i);
        const json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            FailExpected("a component {\"type\": name, \"fields\": {...}}", c);
        CheckKeys(c, {"type", "id", "enabled", "fields"}, "a component");
        const TypeInfo& type = ComponentType(c["type"]);
        std::unique_ptr<Object> made(type.Create());
        // The cast is sound because ComponentType has let through only types derived from
        // Component. Nothing between release() and the new unique_ptr can throw, so the component
        // always has an owner by the time the object takes it.
        auto* component = static_cast<Component*>(made.release());
        go.AddComponentObject(std::unique_ptr<Component>(component));
        AddId(c, *component, scope);
        if (auto it = c.find("enabled"); it != c.end()) {
            Scope s(*this, "enabled");
            if (!it->is_boolean()) FailExpected("true or false", *it);
            component->enabled_ = it->get<bool>();
        }
        if (auto it = c.find("fields"); it != c.end()) {
            Scope s(*this, "fields");
            if (!it->is_object()) FailExpected("an object of fields", *it);
            // Saves everything needed to read the block later: the target, the JSON, the scope for
            // its references and the path for its errors, such as objects, 0, components, 1,
            // fields.
            pending_.push_back(PendingFields{component, &*it, &scope, SavePath()});
        }
    }
}

// Builds the prefab's first object in a scope of its own, then applies the entry on top: name and
// other keys, overrides, extra children. With a scope per instance, two instances of one prefab
// can both use the id "door", and each one's references find its own. Queued fields point into the
// prefab's document, which must stay loaded until they are applied.
GameObject* ObjectLoader::BuildPrefabInstance(const json& entry, Transform* parent, IdScope& scope,
                                              int depth) {
    CheckKeys(entry,
              {"prefab", "id", "name", "tag", "layer", "active", "position", "rotation", "scale",
               "overrides", "children"},
              "a prefab instance");
    if (depth >= kMaxPrefabDepth)
        Fail("prefabs nest deeper than 16 levels (a prefab contains itself?)");
    Prefab* prefab = nullptr;
    {
        Scope s(*this, "prefab");
        if (!entry["prefab"].is_string()) FailExpected("a prefab path", entry["prefab"]);
        Asset* asset = engine_.assets().Load(entry["prefab"].get<std::string>());
        prefab = dynamic_cast<Prefab*>(asset);
        // Also catches a null asset, for which the dynamic_cast gives null.
        if (!prefab) Fail("\"" + entry["prefab"].get<std::string>() + "\" is not a prefab");
    }
    // The prefab's contents are read in its own file's terms: its ids, its paths.
    IdScope& inner = NewScope(prefab->assetPath());
    // Errors inside the prefab should name its file and a path starting at its first object; the
    // outer position is put back once the prefab is built.
    const std::vector<std::string> outerPath = SavePath();
    const std::string outerFile = file();
    SetFile(prefab->assetPath());
    RestorePath({"objects", "0"});
    GameObject* root = Build(prefab->document()["objects"][0], parent, inner, depth + 1);
    SetFile(outerFile);
    RestorePath(outerPath);
    root->SetName(
        prefab->name());  // an instance is named after its prefab unless the entry says otherwise

    // The id on the entry belongs to the outer file, so the root can have one id there and another
    // in the prefab's scope.
    AddId(entry, *root, scope);
    ReadObjectKeys(entry, *root);
    if (entry.contains("overrides")) {
        Scope s(*this, "overrides");
        ApplyOverrides(entry["overrides"], *root, scope);
    }
    // Comes after the overrides, whose paths therefore find only objects the prefab brought, not
    // children this entry adds.
    BuildChildren(entry, *root, scope, depth);
    return root;
}

void ObjectLoader::ApplyOverrides(const json& list, GameObject& root, IdScope& scope) {
    if (!list.is_array()) FailExpected("a list of overrides", list);
    for (size_t i = 0; i < list.size(); ++i) {
        Scope item(*this, i);
        const json& o = list[i];
        if (!o.is_object()) FailExpected("an override {\"path\", \"component\", \"fields\"}", o);
        CheckKeys(o,
                  {"path", "component", "index", "enabled", "fields", "name", "tag", "layer",
                   "active", "position", "rotation", "scale", "components"},
                  "an override");
        GameObject* target = &root;
        // A missing or empty path means the instance's root.
        if (auto it = o.find("path"); it != o.end() && !it->get<std::string>().empty()) {
            Scope s(*this, "path");
            Transform* t = root.transform()->Find(it->get<std::string>());
            if (!t) Fail("no object \"" + it->get<std::string>() + "\" inside the prefab");
            target = t->gameObject();
        }
        if (auto it = o.find("components"); it != o.end()) {
            // Components added to an object inside the prefab (a ragdoll's bodies on a model's
            // bones): built like an object's own, their ids join this file's.
            Scope s(*this, "components");
            // Done before the component look-up below, so an override can address a component that
            // it or an earlier override adds.
            ReadComponents(*it, *target, scope);
        }
        // Without a "component" the entry changes the object itself. The keys that only make sense
        // for a component are refused rather than ignored.
        if (!o.contains("component")) {
            if (o.contains("fields") || o.contains("enabled") || o.contains("index"))
                Fail("an override of fields or \"enabled\" needs a \"component\"");
            ReadObjectKeys(o, *target);
            continue;
        }
        const TypeInfo& type = ComponentType(o["component"]);
        int index = o.value("index", 0);
        Component* component = nullptr;
        for (const auto& c : target->components()) {
            // The index counts matches only, since the decrement is skipped when the type differs.
            // With index 1 the first match lowers it to 0 and the second is taken; a derived type
            // counts as a match.
            if (c->GetType().IsA(type) && index-- == 0) {
                component = c.get();
                break;
            }
        }
        if (!component) {
            Scope s(*this, "component");
            Fail("\"" + target->name() + "\" has no such " + type.name() + " component");
        }
        if (auto it = o.find("enabled"); it != o.end()) {
            Scope s(*this, "enabled");
            if (!it->is_boolean()) FailExpected("true or false", *it);
            component->enabled_ = it->get<bool>();
        }
        if (auto it = o.find("fields"); it != o.end()) {
            Scope s(*this, "fields");
            if (!it->is_object()) FailExpected("an object of fields", *it);
            // Queued behind the prefab's own fields for this component, so the override is read
            // last and its values win. It carries the outer scope: its references name ids of the
            // file that holds the instance.
            pending_.push_back(PendingFields{component, &*it, &scope, SavePath()});
        }
    }
}

// Reads the blocks in the order they were queued, each under its own scope, file and path, then
// restores the loader's own. Reading a field must not queue further blocks, because that would
// change pending_ while it is being walked.
void ObjectLoader::ApplyPendingFields() {
    const std::vector<std::string> path = SavePath();
    const std::string outerFile = file();
    IdScope* outer = current_;
    for (const PendingFields& p : pending_) {
        current_ = p.scope;
        SetFile(p.scope->file);
        RestorePath(p.path);
        const TypeInfo& type = p.target->GetType();
        type.ReadFields(type.InstanceOf(*p.target), *p.fields, *this);
    }
    pending_.clear();
    current_ = outer;
    SetFile(outerFile);
    RestorePath(path);
}

// Turns what a reference names into what the field expects: a prefab gives its root, an object
// gives its first component of the expected type, and a component gives a sibling of that type or
// its object. Null stays null, and anything else fails.
Object* ObjectLoader::Coerce(Object* o, const TypeInfo& expected) {
    if (!o || o->GetType().IsA(expected)) return o;
    if (auto* prefab = dynamic_cast<Prefab*>(o)) o = prefab->root();
    if (o->GetType().IsA(expected)) return o;
    if (expected.IsA(TypeOf<Component>())) {
        auto* go = dynamic_cast<GameObject*>(o);
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
        if (go) {
            // Component order decides between several matches. An object id in a field that
            // expects a Transform yields that object's Transform.
            for (const auto& c : go->components())
                if (c->GetType().IsA(expected)) return c.get();
            Fail("\"" + go->name() + "\" has no " + expected.name() + " component");
        }
    }
    if (&expected == &TypeOf<GameObject>()) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    }
    Fail("the reference points at a " + o->GetType().name() + ", expected a " + expected.name());
}

// Resolves one reference while fields are being read. Ids are looked up in current_, which
// ApplyPendingFields has set to the scope of the block being read.
Object* ObjectLoader::ReadReference(const json& in, const TypeInfo& expected) {
    if (in.is_null()) return nullptr;
    const char* what = "a reference: null, {\"ref\": id}, {\"asset\": path}";
    if (!in.is_object()) FailExpected(what, in);
    CheckKeys(in, {"ref", "path", "component", "asset", "external"}, "a reference");
    if (auto it = in.find("ref"); it != in.end()) {
        Scope s(*this, "ref");
        if (!it->is_string()) FailExpected("an id string", *it);
        auto found = current_->ids.find(it->get<std::string>());
        if (found == current_->ids.end())
            Fail("no object or component with the id \"" + it->get<std::string>() +
                 "\" in this file");
        Object* o = found->second;
        if (in.contains("path") || in.contains("component")) {
            // One of the two casts succeeds, because AddId is only ever given objects and
            // components. A reference to a component continues from the object that holds it.
            auto* go = dynamic_cast<GameObject*>(o);
            if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
            if (auto p = in.find("path"); p != in.end()) {
                Transform* t = go->transform()->Find(p->get<std::string>());
                if (!t)
                    Fail("no object \"" + p->get<std::string>() + "\" below \"" + go->name() +
                         "\"");
                go = t->gameObject();
            }
            o = go;
            // Naming the component settles the choice when the field expects a more general type,
            // for which Coerce alone would take the first match.
            if (auto c = in.find("component"); c != in.end()) o = Coerce(go, ComponentType(*c));
        }
        // {"ref": "door", "path": "Handle"} in a Transform field finds the door, steps down to
        // Handle and gets its Transform here.
        return Coerce(o, expected);
    }
    if (auto it = in.find("asset"); it != in.end()) {
        Scope s(*this, "asset");
        if (!it->is_string()) FailExpected("an asset path", *it);
        return Coerce(engine_.assets().Load(it->get<std::string>()), expected);
    }
    // Used for in-memory copies: the writer lists the objects referred to outside the copied tree,
    // and the document holds positions in that list, so the copy refers to the same objects. The
    // list must outlive the load. When none was set, the key falls through to the general error
    // below.
    if (auto it = in.find("external"); it != in.end() && externals_) {
        size_t index = it->get<size_t>();
        if (index >= externals_->size()) Fail("external reference out of range");
        return Coerce((*externals_)[index], expected);
    }
    FailExpected(what, in);
}

}  // namespace engine
