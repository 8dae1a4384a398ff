#include "engine/core/HierarchyCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/CopyContext.h"

namespace engine {

namespace {

// The writer's reference policy and the loader's, in one: inside the tree a reference names the
// object or component at the same place (a Transform names its object), and the loader takes the
// named object as a reference of the expected type (ObjectLoader::Coerce); outside, the same
// object.
class TreeCopyContext final : public CopyContext {
public:
    TreeCopyContext(const GameObject& from, GameObject& to) : from_(from), to_(to) {}

    bool MapReference(Object& target, const TypeInfo& expected, Object*& out) override {
        Object* named = Named(target);
        if (!named) {
            out = &target;
            return true;
        }
        out = TakenAs(*named, expected);
        return out != nullptr;
    }

private:
    // The counterpart of `go` when it is inside `from`, else null.
    GameObject* CounterpartOf(const GameObject& go) const {
        if (&go == &from_) return &to_;
        const Transform* parent = go.transform()->parent();
        if (!parent) return nullptr;
        GameObject* theirs = CounterpartOf(*parent->gameObject());
        if (!theirs) return nullptr;
        const auto& mine = parent->children();
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i] == go.transform()) return theirs->transform()->children()[i]->gameObject();
        return nullptr;
    }

    // What the document names for a reference to `target` inside the tree, in `to`; null outside.
    Object* Named(Object& target) const {
        const TypeInfo& type = target.GetType();
        if (type.IsA(TypeOf<GameObject>())) return CounterpartOf(static_cast<GameObject&>(target));
        if (!type.IsA(TypeOf<Component>())) return nullptr;  // an asset
        const auto& c = static_cast<const Component&>(target);
        if (!c.gameObject()) return nullptr;
        GameObject* theirs = CounterpartOf(*c.gameObject());
        if (!theirs) return nullptr;
        if (type.IsA(TypeOf<Transform>())) return theirs;  // written as its object's id
        const auto& mine = c.gameObject()->components();
        for (size_t i = 1; i < mine.size(); ++i)
            if (mine[i].get() == &c) return theirs->components()[i].get();
        return nullptr;  // no longer on its object: the writer took it for an outside one
    }

    // ObjectLoader::Coerce for an object or component of the tree.
    static Object* TakenAs(Object& o, const TypeInfo& expected) {
        const TypeInfo& type = o.GetType();
        if (type.IsA(expected)) return &o;
        const bool isObject = type.IsA(TypeOf<GameObject>());
        if (expected.IsA(TypeOf<Component>())) {
            const GameObject* go =
                isObject ? &static_cast<GameObject&>(o) : static_cast<Component&>(o).gameObject();
            for (const auto& c : go->components())
                if (c->GetType().IsA(expected)) return c.get();
            return nullptr;
        }
        if (&expected == &TypeOf<GameObject>() && !isObject)
            return static_cast<Component&>(o).gameObject();
        return nullptr;
    }

    const GameObject& from_;
    GameObject& to_;
};

}  // namespace

bool HierarchyCopy::SameShape(const GameObject& from, const GameObject& to) {
    const auto& mine = from.components();
    const auto& theirs = to.components();
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (&mine[i]->GetType() != &theirs[i]->GetType()) return false;
    const auto& kids = from.transform()->children();
    const auto& theirKids = to.transform()->children();
    if (kids.size() != theirKids.size()) return false;
    for (size_t i = 0; i < kids.size(); ++i)
        if (!SameShape(*kids[i]->gameObject(), *theirKids[i]->gameObject())) return false;
    return true;
}

bool HierarchyCopy::Fits(const GameObject& from, const GameObject& to) {
    const auto& mine = from.components();
    const auto& theirs = to.components();
    size_t j = 0;
    for (size_t i = 0; i < mine.size(); ++i, ++j) {
        while (j < theirs.size() && &theirs[j]->GetType() != &mine[i]->GetType()) ++j;
        if (j == theirs.size()) return false;
    }
    const auto& kids = from.transform()->children();
    const auto& theirKids = to.transform()->children();
    if (kids.size() != theirKids.size()) return false;
    for (size_t i = 0; i < kids.size(); ++i)
        if (!Fits(*kids[i]->gameObject(), *theirKids[i]->gameObject())) return false;
    return true;
}

void HierarchyCopy::Trim(const GameObject& from, GameObject& to) {
    const auto& mine = from.components();
    const auto& theirs = to.components();
    size_t j = 0;
    for (size_t i = 0; i < mine.size(); ++i, ++j)
        while (&theirs[j]->GetType() != &mine[i]->GetType()) DestroyImmediate(theirs[j].get());
    while (theirs.size() > mine.size()) DestroyImmediate(theirs.back().get());
    const auto& kids = from.transform()->children();
    for (size_t i = 0; i < kids.size(); ++i)
        Trim(*kids[i]->gameObject(), *to.transform()->children()[i]->gameObject());
}

bool HierarchyCopy::MatchShape(const GameObject& from, GameObject& to) {
    if (&from == &to || !Fits(from, to)) return false;
    Trim(from, to);
    return true;
}

// ObjectWriter::WriteObject then ObjectLoader::ReadObjectKeys and ReadComponents, for one object
// and its subtree, through the value copies of the types the document uses. The flags are set as
// the loader sets them, without the calls that SetActive and SetEnabled make.
bool HierarchyCopy::CopyObject(const GameObject& from, GameObject& to, CopyContext& ctx) {
    to.SetName(from.name());
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.activeSelf_ = from.activeSelf_;
    const Transform& mine = *from.transform();
    Transform& theirs = *to.transform();
    Vector3 position, scale;
    Quaternion rotation;
    if (!TypeOf<Vector3>().Copy(&mine.localPosition(), &position, ctx) ||
        !TypeOf<Quaternion>().Copy(&mine.localRotation(), &rotation, ctx) ||
        !TypeOf<Vector3>().Copy(&mine.localScale(), &scale, ctx))
        return false;
    theirs.SetLocalPosition(position);
    theirs.SetLocalRotation(rotation);
    theirs.SetLocalScale(scale);
    for (size_t i = 1; i < from.components().size(); ++i) {
        Component& source = *from.components()[i];
        Component& target = *to.components()[i];
        target.enabled_ = source.enabled_;
        const TypeInfo& type = source.GetType();
        if (!type.CopyFields(type.InstanceOf(source), type.InstanceOf(target), ctx)) return false;
    }
    const auto& kids = mine.children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (!CopyObject(*kids[i]->gameObject(), *theirs.children()[i]->gameObject(), ctx))
            return false;
    return true;
}

bool HierarchyCopy::Copy(const GameObject& from, GameObject& to) {
    if (&from == &to || !SameShape(from, to)) return false;
    TreeCopyContext ctx(from, to);
    return CopyObject(from, to, ctx);
}

}  // namespace engine
