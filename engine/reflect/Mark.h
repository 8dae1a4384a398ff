#pragma once
// Mark: the base of every mark that code puts on a reflected member (the attributes of other
// languages). Modules define their own marks by deriving from it; tools find members by the marks
// they carry without the marked code depending on those tools.

namespace engine {

class Mark {
public:
    virtual ~Mark() = default;
};

}  // namespace engine
