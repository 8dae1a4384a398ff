#pragma once
// CopyContext: the reference policy of a copy from one reflected value straight into another
// (TypeInfo::Copy, TypeInfo::CopyFields), which gives what writing the value with one
// SerializeContext and reading it back with another would give, without the document in between.
// The default keeps every reference as it is; a copy of an object tree (CopyHierarchy) points the
// references inside the tree at their counterparts.

namespace engine {

class Object;
class TypeInfo;

class CopyContext {
public:
    virtual ~CopyContext() = default;

    /// Where a copied reference to `target` (a live object) points, for a reference of type
    /// `expected`: sets `out` (null for no target) and returns true, or returns false when the
    /// round trip through a document would have failed there, which abandons the copy.
    virtual bool MapReference(Object& target, const TypeInfo& expected, Object*& out) {
        (void)expected;
        out = &target;
        return true;
    }
};

}  // namespace engine
