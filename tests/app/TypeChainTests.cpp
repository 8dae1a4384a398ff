// Component look-ups answer "is a" from each type's declared base chain instead of dynamic_cast.
// That is only right while every reflected class names its direct base: this checks, for every
// type the game registers, that the declared chain and the C++ type system agree.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameModules.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"

namespace {

TEST(TypeChains, EveryRegisteredClassDeclaresTheBasesItHas) {
    crewfall::RegisterGameModules();
    std::vector<const engine::TypeInfo*> classes;
    for (const auto& module : engine::TypeRegistry::Instance().modules())
        for (const engine::TypeInfo* type : module->types())
            if (type->kind() == engine::TypeKind::Class) classes.push_back(type);
    ASSERT_GT(classes.size(), 100u);
    int checked = 0;
    for (const engine::TypeInfo* made : classes) {
        if (!made->canCreate()) continue;
        std::unique_ptr<engine::Object> o(made->Create());
        for (const engine::TypeInfo* asked : classes)
            EXPECT_EQ(o->GetType().IsA(*asked), asked->IsInstance(*o))
                << made->fullName() << " asked as " << asked->fullName();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(TypeChains, LookUpsFindDerivedComponentsAndInterfaces) {
    engine::Engine e(engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
    auto* go = engine::GameObject::Create("probe");
    auto* image = go->AddComponent<engine::Image>();
    go->AddComponent<engine::MeshFilter>();
    EXPECT_EQ(go->GetComponent<engine::Graphic>(), image);  // through the base chain
    EXPECT_EQ(go->GetComponent<const engine::Image>(), image);
    EXPECT_EQ(go->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(go->GetComponents<engine::Behaviour>().size(), 1u);  // the Image; not MeshFilter
    EXPECT_EQ(go->GetComponentInParent<engine::Graphic>(), image);
    // An interface is no reflected type: asked of the C++ type system.
    EXPECT_EQ(go->GetComponent<engine::ILayoutElement>(), image);
}

}  // namespace
