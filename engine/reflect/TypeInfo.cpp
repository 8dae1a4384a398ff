/*
 * Answers run-time questions about a described type: it walks the chain of bases to find members
 * and convert pointers, and moves field values between memory, JSON, other instances and std::any.
 * Member lists fill on first request through the reflect callback, and look-ups, writes, reads and
 * copies all work from those lists. Struct values are handled field by field; other kinds go to
 * the function pointers given to Configure, which therefore has to run first. A copy must end in
 * the same state as a write followed by a read, so a change to WriteFields or ReadFields has to be
 * matched in the copy methods.
 */
#include "engine/reflect/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/reflect/CopyContext.h"
#include "engine/reflect/Object.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

TypeInfo::TypeInfo(std::type_index id, TypeKind kind, std::string name)
    : id_(id), kind_(kind), name_(std::move(name)) {}

// The short name becomes the text after the last "::". For "engine::ui::Button" the separator is
// found at 10 and the text from 12 on, "Button", is kept. A name without a separator is used
// whole, and an empty one leaves the constructor's name in place.
void TypeInfo::SetRegistration(const CodeModule* module, std::string fullName) {
    module_ = module;
    fullName_ = std::move(fullName);
    auto sep = fullName_.rfind("::");
    if (sep != std::string::npos)
        name_ = fullName_.substr(sep + 2);
    else if (!fullName_.empty())
        name_ = fullName_;
}

const TypeInfo* TypeInfo::ResolveBase() const {
    // The base's description is made on its first use, so it is resolved lazily; it is then kept,
    // since "is a" questions (component look-ups, every frame) walk this chain.
    if (!setup_.base) return nullptr;
    const TypeInfo* b = &setup_.base();
    // Pairs with the acquire load in base(), so a thread that sees the pointer also sees the
    // finished description behind it. A missing base is not recorded, so root types return through
    // the null check above on every call.
    base_.store(b, std::memory_order_release);
    return b;
}

const TypeInfo* TypeInfo::elementType() const {
    return setup_.element ? &setup_.element() : nullptr;
}

Object* TypeInfo::Create() const {
    if (!setup_.create) throw std::logic_error("type " + fullName() + " cannot be created by name");
    return setup_.create();
}

void* TypeInfo::InstanceOf(Object& o) const {
    const TypeInfo& actual = o.GetType();
    if (!actual.IsA(*this))
        throw std::invalid_argument("object of type " + actual.fullName() + " is not a " +
                                    fullName());
    // The conversion starts from the object's actual type, because fromObject casts without
    // checking and is right only for that type. Upcast then climbs from there to this type.
    return actual.Upcast(actual.setup_.fromObject(&o), *this);
}

void* TypeInfo::Upcast(void* instance, const TypeInfo& ancestor) const {
    const TypeInfo* t = this;
    // Climbs one level at a time, since a base subobject may lie at another address than the
    // object containing it. The result must therefore be used as a pointer to `ancestor` and no
    // longer as one to this type.
    while (t && t != &ancestor) {
        instance = t->setup_.toBase ? t->setup_.toBase(instance) : instance;
        t = t->base();
    }
    if (!t)
        throw std::invalid_argument(fullName() + " does not derive from " + ancestor.fullName());
    return instance;
}

void TypeInfo::EnsureReflected() const {
    // The reflecting_ test stops recursion: a reflect callback that asks for this type's own
    // members gets the list as filled so far instead of starting again.
    if (reflected_ || reflecting_ || !setup_.reflect) return;
    auto* self = const_cast<TypeInfo*>(this);
    self->reflecting_ = true;
    setup_.reflect(*self);
    self->reflecting_ = false;
    self->reflected_ = true;
}

const std::vector<FieldInfo>& TypeInfo::fields() const {
    EnsureReflected();
    return fields_;
}
const std::vector<PropertyInfo>& TypeInfo::properties() const {
    EnsureReflected();
    return properties_;
}
const std::vector<MethodInfo>& TypeInfo::methods() const {
    EnsureReflected();
    return methods_;
}

namespace {
// Shared search behind the three Find methods; `list` is the getter to call on each type, so
// searching also triggers reflection. The most derived match wins, and within one type the first
// declared. The result points into that type's own vector, and `owner` is left untouched when
// nothing matches.
template <class Member, class List>
const Member* FindIn(const TypeInfo* type, std::string_view name, const TypeInfo** owner,
                     List list) {
    for (const TypeInfo* t = type; t; t = t->base()) {
        for (const Member& m : (t->*list)()) {
            if (m.name == name) {
                if (owner) *owner = t;
                return &m;
            }
        }
    }
    return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** owner) const {
    return FindIn<FieldInfo>(this, name, owner, &TypeInfo::fields);
}
const PropertyInfo* TypeInfo::FindProperty(std::string_view name, const TypeInfo** owner) const {
    return FindIn<PropertyInfo>(this, name, owner, &TypeInfo::properties);
}
const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo** owner) const {
    return FindIn<MethodInfo>(this, name, owner, &TypeInfo::methods);
}

void TypeInfo::WriteFields(const void* instance, nlohmann::json& out, SerializeContext& ctx) const {
    // An object already in `out` is kept, because the recursion below hands the same object to
    // each base and the fields of the whole chain collect in it.
    if (!out.is_object()) out = nlohmann::json::object();
    if (const TypeInfo* b = base()) {
        void* asBase = Upcast(const_cast<void*>(instance), *b);
        b->WriteFields(asBase, out, ctx);
    }
    for (const FieldInfo& f : fields()) {
        if (f.isStatic()) continue;
        // Fields that are merely shown go out only when the context asks for them. ReadFields
        // refuses their keys, so such a document does not necessarily read back.
        if (!f.serialized() && !(f.shown() && ctx.writesShownFields())) continue;
        SerializeContext::Scope scope(ctx, f.name);
        f.type->Write(f.address(const_cast<void*>(instance)), out[f.name], ctx);
    }
}

namespace {
// Builds the list for the error message in ReadFields, derived fields before base ones. A name
// serialised at two levels appears twice.
std::string SerializedFieldNames(const TypeInfo& type) {
    std::string names;
    for (const TypeInfo* t = &type; t; t = t->base()) {
        for (const FieldInfo& f : t->fields()) {
            if (!f.serialized() || f.isStatic()) continue;
            names += names.empty() ? "" : ", ";
            names += f.name;
        }
    }
    return names.empty() ? "none" : names;
}
}  // namespace

void TypeInfo::ReadFields(void* instance, const nlohmann::json& in, SerializeContext& ctx) const {
    if (!in.is_object()) ctx.FailExpected("an object of fields of " + fullName(), in);
    // Driven by the keys of the document rather than the fields, which is how unknown keys get
    // noticed. nlohmann::json keeps object keys sorted, so fields are not read in declaration
    // order.
    for (auto it = in.begin(); it != in.end(); ++it) {
        SerializeContext::Scope scope(ctx, it.key());
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = FindField(it.key(), &owner);
        // Fail has to leave by exception, since the read below dereferences `f` and `owner`.
        if (!f || !f->serialized() || f->isStatic()) {
            ctx.Fail("no serialised field \"" + it.key() + "\" on " + fullName() +
                     " (its fields: " + SerializedFieldNames(*this) + ")");
        }
        f->type->Read(f->address(Upcast(instance, *owner)), it.value(), ctx);
    }
}

bool TypeInfo::ShadowsFields() const {
    // The answer is computed once and kept, as the search below compares fields pairwise over the
    // whole chain.
    if (shadowsFields_ >= 0) return shadowsFields_ == 1;
    // Any two members of the chain with one name, one of them serialised: a document holds one
    // value per name, and a read applies it to the member FindField finds.
    bool shadows = false;
    for (const TypeInfo* a = this; a && !shadows; a = a->base()) {
        const auto& fa = a->fields();
        for (size_t i = 0; i < fa.size() && !shadows; ++i) {
            for (const TypeInfo* b = a; b && !shadows; b = b->base()) {
                const auto& fb = b->fields();
                // Within one type the inner loop starts after field i, so a field is not compared
                // with itself and no pair is tested twice.
                for (size_t j = b == a ? i + 1 : 0; j < fb.size() && !shadows; ++j) {
                    // One written member is enough. If a derived type has an unserialised "hp"
                    // over a serialised base "hp", the write produces a key that the read then
                    // refuses, so the plain copy would give a different result.
                    const bool written = (fa[i].serialized() && !fa[i].isStatic()) ||
                                         (fb[j].serialized() && !fb[j].isStatic());
                    shadows = written && fa[i].name == fb[j].name;
                }
            }
        }
    }
    shadowsFields_ = shadows ? 1 : 0;
    return shadows;
}

bool TypeInfo::CopyShadowedFields(const void* from, void* to, CopyContext& ctx) const {
    // What WriteFields then ReadFields do, name by name: the document keeps the value written last
    // for a name (bases are written first), and the read gives it to the member FindField finds.
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const FieldInfo& f : t->fields()) {
            if (!f.serialized() || f.isStatic()) continue;
            const TypeInfo* readOwner = nullptr;
            // This cannot come back null, because the search reaches `f` itself at the latest.
            // Comparing addresses below tells whether `f` is the member that a read would fill.
            const FieldInfo* read = FindField(f.name, &readOwner);
            if (read != &f) {
                // Written under a name whose value goes elsewhere: is that member readable?
                if (!read->serialized() || read->isStatic()) return false;
                continue;
            }
            const FieldInfo* written = nullptr;
            const TypeInfo* writtenOwner = nullptr;
            for (const TypeInfo* w = this; w && !written; w = w->base()) {
                const auto& list = w->fields();
                // Runs backwards because the last field written under a name wins, while FindField
                // takes the first. If one type declares "a" twice, both serialised, the document
                // holds the second value and the read puts it into the first member.
                for (size_t i = list.size(); i-- > 0;) {
                    if (list[i].name == f.name && list[i].serialized() && !list[i].isStatic()) {
                        written = &list[i];
                        writtenOwner = w;
                        break;
                    }
                }
            }
            // With differing types the read would have to convert the JSON form of one into the
            // other, which an in-memory copy cannot mirror.
            if (written->type != f.type) return false;
            void* source = written->address(Upcast(const_cast<void*>(from), *writtenOwner));
            if (!f.type->Copy(source, f.address(Upcast(to, *readOwner)), ctx)) return false;
        }
    }
    return true;
}

bool TypeInfo::CopyFields(const void* from, void* to, CopyContext& ctx) const {
    if (ShadowsFields()) return CopyShadowedFields(from, to, ctx);
    if (const TypeInfo* b = base()) {
        // A chain without shadowing has none in its upper part either, so this recursion stays on
        // the plain path.
        if (!b->CopyFields(Upcast(const_cast<void*>(from), *b), Upcast(to, *b), ctx)) return false;
    }
    for (const FieldInfo& f : fields()) {
        if (!f.serialized() || f.isStatic()) continue;
        if (!f.type->Copy(f.address(const_cast<void*>(from)), f.address(to), ctx)) return false;
    }
    return true;
}

bool TypeInfo::Copy(const void* from, void* to, CopyContext& ctx) const {
    // Structs have no copy function of their own. Class types have none either and give false
    // here; objects are copied through CopyFields instead.
    if (kind_ == TypeKind::Struct) return CopyFields(from, to, ctx);
    return setup_.ops.copy && setup_.ops.copy(from, to, ctx);
}

void TypeInfo::Write(const void* value, nlohmann::json& out, SerializeContext& ctx) const {
    if (kind_ == TypeKind::Struct) return WriteFields(value, out, ctx);
    // The call after this check relies on Fail not returning, as the pointer is null in that case.
    // Class types end up here too, since Configure gives them no write function.
    if (!setup_.ops.write) ctx.Fail("values of type " + fullName() + " cannot be written");
    setup_.ops.write(value, out, ctx);
}

void TypeInfo::Read(void* value, const nlohmann::json& in, SerializeContext& ctx) const {
    if (kind_ == TypeKind::Struct) return ReadFields(value, in, ctx);
    if (!setup_.ops.read) ctx.Fail("values of type " + fullName() + " cannot be read");
    setup_.ops.read(value, in, ctx);
}

std::any TypeInfo::Box(const void* value) const {
    if (!setup_.ops.box)
        throw std::logic_error("values of type " + fullName() + " cannot be boxed");
    return setup_.ops.box(value);
}

void TypeInfo::Unbox(void* value, const std::any& boxed) const {
    if (!setup_.ops.unbox)
        throw std::logic_error("values of type " + fullName() + " cannot be unboxed");
    setup_.ops.unbox(value, boxed);
}

// Needs no branch for structs, unlike Read, because the function installed for them reads the
// fields itself. Types without a default constructor have no such function.
std::any TypeInfo::ReadBoxed(const nlohmann::json& in, SerializeContext& ctx) const {
    if (!setup_.ops.readBoxed) ctx.Fail("values of type " + fullName() + " cannot be given here");
    return setup_.ops.readBoxed(in, ctx);
}

// `instance` must point at the type that declares the field, so a field found on a base needs
// Upcast to its owner first.
std::any FieldInfo::Get(void* instance) const {
    return type->Box(address(instance));
}

void FieldInfo::Set(void* instance, const std::any& value) const {
    type->Unbox(address(instance), value);
}

// Only the number of arguments is checked here, before the call, so the callee can index `args` up
// to its parameter count.
std::any MethodInfo::Invoke(void* instance, std::span<const std::any> args) const {
    if (args.size() != parameters.size()) {
        throw std::invalid_argument(name + " takes " + std::to_string(parameters.size()) +
                                    " argument(s), " + std::to_string(args.size()) + " given");
    }
    return call(instance, args);
}

}  // namespace engine
