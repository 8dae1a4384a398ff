// HierarchyCopy and InstantiateReusing against what they stand for: a copy made through a
// document (ObjectWriter, ObjectLoader) at the same moment.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/HierarchyCopy.h"
#include "engine/core/ObjectWriter.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/HandlerList.h"
#include "tests/engine/core/CoreFixtures.h"

namespace hierarchy_test {
namespace {

using core_test::Holder;
using core_test::Journal;
using core_test::Probe;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using json = nlohmann::json;

// The values 1 and 4 are not the positions 0 and 1, so a value cannot be mistaken for an index
// unnoticed.
enum class Shade { Dark = 1, Light = 4 };

// Holds a reference inside a struct. Kinds has one Limb by itself and a list of them, so remapping
// has to reach into both.
struct Limb {
    ENGINE_STRUCT(Limb)
    std::string label;
    Ref<Transform> joint;
    static void Reflect(engine::TypeBuilder<Limb>& t) {
        t.Field("label", &Limb::label);
        t.Field("joint", &Limb::joint);
    }
};

// One field of each kind the reflection knows.
class Kinds : public engine::Behaviour {
    ENGINE_TYPE(Kinds, engine::Behaviour)
public:
    int count = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    std::int64_t big = 0;
    std::string text;
    Vector3 offset;
    Quaternion turn;
    engine::Color tint;
    engine::Bounds box;
    Shade shade = Shade::Dark;
    Ref<GameObject> self;          // an object inside
    Ref<Probe> probe;              // a component inside
    Ref<Transform> anchor;         // a Transform inside
    Ref<engine::Object> anything;  // a Transform inside, held as an Object: its object
    Ref<GameObject> outside;       // kept
    Ref<GameObject> gone;          // destroyed: null
    std::vector<Ref<Transform>> bones;
    std::vector<std::string> words;
    Limb limb;
    std::vector<Limb> limbs;
    engine::HandlerList onPoke;
    int _hidden = 0;
    // This and shownOnly are reflected with flags that keep them out of copies: a test sets them
    // to 12 and 13 in the original and expects 0 in the copy.
    int runtimeOnly = 0;
    int shownOnly = 0;
    // Not reflected, so no document comparison sees it. It sums the arguments of Poke, which tells
    // which component a handler list really called.
    int pokes = 0;
    void Poke(int n) { pokes += n; }

    static void Reflect(engine::TypeBuilder<Kinds>& t) {
        t.Field("count", &Kinds::count);
        t.Field("ratio", &Kinds::ratio);
        t.Field("precise", &Kinds::precise);
        t.Field("flag", &Kinds::flag);
        t.Field("big", &Kinds::big);
        t.Field("text", &Kinds::text);
        t.Field("offset", &Kinds::offset);
        t.Field("turn", &Kinds::turn);
        t.Field("tint", &Kinds::tint);
        t.Field("box", &Kinds::box);
        t.Field("shade", &Kinds::shade);
        t.Field("self", &Kinds::self);
        t.Field("probe", &Kinds::probe);
        t.Field("anchor", &Kinds::anchor);
        t.Field("anything", &Kinds::anything);
        t.Field("outside", &Kinds::outside);
        t.Field("gone", &Kinds::gone);
        t.Field("bones", &Kinds::bones);
        t.Field("words", &Kinds::words);
        t.Field("limb", &Kinds::limb);
        t.Field("limbs", &Kinds::limbs);
        t.Field("onPoke", &Kinds::onPoke);
        t.PrivateField("_hidden", &Kinds::_hidden);
        t.Field("runtimeOnly", &Kinds::runtimeOnly, engine::FieldFlags::Public);
        t.Field("shownOnly", &Kinds::shownOnly, engine::FieldFlags::Shown);
        // Bindings in onPoke name the method by the string "Poke", so the name given here must
        // match theirs.
        t.Method("Poke", &Kinds::Poke);
    }
};

// Runs in every SetUp, and so again on each Restart, on top of the core_test module that the
// fixture's constructor registers.
void RegisterModule() {
    engine::TypeRegistry::Instance().Register("hierarchy_test", "1.0.0", [](engine::CodeModule& m) {
        m.Add<Kinds>("hierarchy_test::Kinds");
        m.AddEnum<Shade>("hierarchy_test::Shade", {{"Dark", Shade::Dark}, {"Light", Shade::Light}});
    });
}

// What the writer makes of a tree: the document, and the outside objects it points at.
struct Written {
    json doc;
    std::vector<engine::Object*> externals;
};
Written Write(const GameObject& root) {
    engine::ObjectWriter writer;
    // Written before externals is read, since the outside objects are those met while writing this
    // tree.
    json doc = writer.Write(root);
    return {std::move(doc), writer.externals()};
}

// Entry by entry, so that a difference names the object, the component and the field.
void ExpectSameEntries(const json& a, const json& b, const std::string& path) {
    for (const char* key :
         {"id", "name", "tag", "layer", "active", "position", "rotation", "scale"})
        EXPECT_EQ(a[key], b[key]) << path << " " << key;
    // Fatal because the loop below indexes b by a's positions. It ends only this call, so the
    // checks on the object's siblings still run.
    ASSERT_EQ(a["components"].size(), b["components"].size()) << path;
    for (size_t i = 0; i < a["components"].size(); ++i) {
        const json& ca = a["components"][i];
        const json& cb = b["components"][i];
        const std::string where = path + " " + ca["type"].get<std::string>();
        EXPECT_EQ(ca["type"], cb["type"]) << where;
        EXPECT_EQ(ca["enabled"], cb["enabled"]) << where;
        // Equal counts, together with the look-up of each of a's keys, also catch a field that
        // only b has. A key missing from b reads as null JSON and so differs from any value in a
        // but null.
        EXPECT_EQ(ca["fields"].size(), cb["fields"].size()) << where;
        for (auto it = ca["fields"].begin(); it != ca["fields"].end(); ++it)
            EXPECT_EQ(it.value(), cb["fields"].value(it.key(), json())) << where << "." << it.key();
    }
    ASSERT_EQ(a["children"].size(), b["children"].size()) << path;
    // Children are paired by position, so a different sibling order shows up as differences. The
    // path grows on the way down, to "Rig/Arm/Hand" for instance.
    for (size_t i = 0; i < a["children"].size(); ++i)
        ExpectSameEntries(a["children"][i], b["children"][i],
                          path + "/" + a["children"][i]["name"].get<std::string>());
}

void ExpectSameCopies(const GameObject& a, const GameObject& b) {
    const Written wa = Write(a), wb = Write(b);
    ExpectSameEntries(wa.doc["objects"][0], wb.doc["objects"][0], a.name());
    // Pointers are compared in order: both copies must refer to the very same outside objects, not
    // to equal ones.
    EXPECT_EQ(wa.externals, wb.externals);
}

// Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 differ here, and a result
// off by one rounding step fails.
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Instance ids in the order the loader makes objects: each object, its components, its children.
std::vector<int> Ids(const GameObject& go) {
    std::vector<int> ids{go.GetInstanceID()};
    for (const auto& c : go.components()) ids.push_back(c->GetInstanceID());
    // Depth first: for the rig that is Rig, Arm, Hand, Leg, each object followed by its own
    // components.
    for (Transform* child : go.transform()->children()) {
        const std::vector<int> more = Ids(*child->gameObject());
        ids.insert(ids.end(), more.begin(), more.end());
    }
    return ids;
}

// A rig with something of every kind to copy: Rig (Kinds, Probe) / Arm (Probe, Holder) / Hand
// (Probe), Rig / Leg (inactive), and an object outside it.
class HierarchyCopyTest : public ::testing::Test, public core_test::EngineFixture {
public:
    // Restart calls this again, so it has to set every pointer member anew. The members are public
    // because the Step lambdas reach them through a HierarchyCopyTest&, which protected access
    // would not allow from a test's derived class.
    void SetUp() override {
        RegisterModule();
        Start();
        elsewhere = GameObject::Create("Elsewhere");
        outsideKinds = elsewhere->AddComponent<Kinds>();
        rig = GameObject::Create("Rig");
        rig->transform()->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30));
        rig->transform()->SetLocalScale(Vector3(1, 2, 1));
        kinds = rig->AddComponent<Kinds>();
        rig->AddComponent<Probe>();
        arm = Child(*rig, "Arm");
        arm->AddComponent<Probe>();
        holder = arm->AddComponent<Holder>();
        hand = Child(*arm, "Hand");
        hand->AddComponent<Probe>();
        leg = Child(*rig, "Leg");
        leg->SetActive(false);

        kinds->count = 3;
        kinds->text = "short";
        kinds->turn = Quaternion::Euler(0, 45, 0);
        kinds->self = rig;
        kinds->probe = arm->GetComponent<Probe>();
        kinds->anchor = hand->transform();
        kinds->anything = arm->transform();
        kinds->outside = elsewhere;
        GameObject* doomed = GameObject::Create("Doomed");
        // Assigned while Doomed is alive, then left without a target. That differs from a
        // reference never assigned, which is what a copy must hold in its place.
        kinds->gone = doomed;
        engine::DestroyImmediate(doomed);
        // One entry inside the rig, one outside and one null: the first has to be remapped, the
        // second kept, and the third must still take up its position in the list.
        kinds->bones = {hand->transform(), elsewhere->transform(), nullptr};
        kinds->words = {"one", "two"};
        kinds->limb = {"upper", arm->transform()};
        kinds->limbs = {{"a", hand->transform()}};
        // The amounts differ so that the sums in pokes tell the two bindings apart: 2 goes to a
        // component inside the rig, 5 to one outside.
        kinds->onPoke.AddBinding(kinds, "Poke", json(2));
        kinds->onPoke.AddBinding(outsideKinds, "Poke", json(5));
        holder->target = hand;
        holder->probe = rig->GetComponent<Probe>();
        holder->anchor = elsewhere->transform();
    }

    // A new engine with a new rig.
    void Restart() {
        // Stops first so that the old engine is gone before Start builds the next. Every object
        // pointer taken earlier, spares included, is invalid from here on.
        Stop();
        SetUp();
    }

    static GameObject* Child(GameObject& parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        // False keeps the child's local values, so the rig's rotation and scale are not
        // compensated for in the child. The order of calls is the sibling order, which puts Arm
        // before Leg.
        go->transform()->SetParent(parent.transform(), false);
        return go;
    }

    // Everything a document carries, changed (strings and lists longer than the spare's).
    void ChangeEverything() {
        kinds->count = -7;
        kinds->ratio = -0.0f;
        kinds->precise = 1e-300;
        kinds->flag = true;
        kinds->big = std::numeric_limits<std::int64_t>::min();
        kinds->text = "a text much longer than the one the spare was copied with";
        kinds->offset = Vector3(1e-30f, -2, 3);
        kinds->turn = Quaternion(1, 2, 3, 4);  // not normalised: a read normalises it
        kinds->tint = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
        kinds->box = engine::Bounds(Vector3(1, 1, 1), Vector3(0.3f, 0.7f, 0.9f));
        kinds->shade = Shade::Light;
        kinds->self = arm;
        kinds->probe = hand->GetComponent<Probe>();
        kinds->anchor = rig->transform();
        kinds->anything = hand->transform();
        // Grows the list from three entries to four and moves the null, so entries are both
        // overwritten and added when a spare made earlier is brought up to date.
        kinds->bones = {elsewhere->transform(), nullptr, arm->transform(), hand->transform()};
        kinds->words = {"three", "four", "a word much longer than any before it"};
        kinds->limb = {"lower", nullptr};
        kinds->limbs = {{"b", elsewhere->transform()}, {"c", arm->transform()}};
        // A third binding after those of SetUp: invoking the list now gives the inside component 2
        // + 1 = 3 and the outside one 5.
        kinds->onPoke.AddBinding(kinds, "Poke", json(1));
        kinds->_hidden = 11;
        kinds->runtimeOnly = 12;
        kinds->shownOnly = 13;
        kinds->SetEnabled(false);
        rig->GetComponent<Probe>()->SetEnabled(false);
        holder->speed = 9;
        holder->runtimeOnly = 14;
        arm->SetName("Forearm");
        arm->SetTag("Limb");
        arm->SetLayer(9);
        // This and the next line flip both states: Leg, inactive since SetUp, becomes active, and
        // Hand becomes inactive.
        leg->SetActive(true);
        hand->SetActive(false);
        hand->transform()->SetLocalPosition(Vector3(0.5f, -1, 2));
        hand->transform()->SetLocalRotation(Quaternion::Euler(33, 0, 71));
        hand->transform()->SetLocalScale(Vector3(0.25f, 3, 1));
        rig->transform()->SetPosition(Vector3(-4, 0, 8));
    }

    // Plain pointers into the running engine. They do not turn null when a test destroys what they
    // point at, as several cases do with holder, kinds and leg.
    GameObject* elsewhere = nullptr;
    Kinds* outsideKinds = nullptr;
    GameObject* rig = nullptr;
    Kinds* kinds = nullptr;
    GameObject* arm = nullptr;
    Holder* holder = nullptr;
    GameObject* hand = nullptr;
    GameObject* leg = nullptr;
};

TEST_F(HierarchyCopyTest, ACopyIntoASpareGivesWhatADocumentGivesForEveryField) {
    // Made before the changes, so it holds the old values and every difference has to be carried
    // over by Copy.
    GameObject* spare = engine::InstantiateDetached(*rig);
    ChangeEverything();
    GameObject* fresh = engine::InstantiateDetached(*rig);  // through a document, now
    // Copy writes the original's own name into the spare, so the reference gets that name too.
    // InstantiateReusing, by contrast, ends with "Rig(Clone)".
    fresh->SetName(rig->name());
    // Called without MatchShape, which is enough here because ChangeEverything alters values only
    // and adds or removes no component or child.
    ASSERT_TRUE(engine::HierarchyCopy::Copy(*rig, *spare));
    ExpectSameCopies(*spare, *fresh);

    // What the document comparison cannot see: where the references point.
    auto* k = spare->GetComponent<Kinds>();
    // Looks the arm up by its new name, so this line and the next also depend on the rename having
    // reached the spare.
    GameObject* spareArm = spare->transform()->Find("Forearm")->gameObject();
    Transform* spareHand = spare->transform()->Find("Forearm/Hand");
    EXPECT_EQ(k->self.get(), spareArm);
    EXPECT_EQ(k->probe.get(), spareHand->gameObject()->GetComponent<Probe>());
    EXPECT_EQ(k->anchor.get(), spare->transform());
    EXPECT_EQ(k->anything.get(), spareHand->gameObject());  // a Transform named by its object
    EXPECT_EQ(k->outside.get(), elsewhere);
    EXPECT_FALSE(k->gone.wasAssigned());
    ASSERT_EQ(k->bones.size(), 4u);
    EXPECT_EQ(k->bones[0].get(), elsewhere->transform());
    EXPECT_FALSE(k->bones[1].wasAssigned());
    EXPECT_EQ(k->bones[3].get(), spareHand);
    EXPECT_EQ(k->limbs[1].joint.get(), spareArm->transform());
    // A reference that points upwards, from a component on a child to one on the root of the same
    // copy.
    EXPECT_EQ(spareArm->GetComponent<Holder>()->probe.get(), spare->GetComponent<Probe>());
    // Unserialised and shown-only fields keep the spare's (fresh) values, as a copy's would.
    EXPECT_EQ(k->runtimeOnly, 0);
    EXPECT_EQ(k->shownOnly, 0);
    EXPECT_EQ(spareArm->GetComponent<Holder>()->runtimeOnly, 0);
    // The original holds (1, 2, 3, 4), of length √30. The copy must be normalised as a document
    // read does it, to about (0.183, 0.365, 0.548, 0.730), with the same bits.
    EXPECT_TRUE(SameBits(k->turn, fresh->GetComponent<Kinds>()->turn));
    // Handler lists call the copy's own components inside, and the same ones outside.
    k->onPoke.Invoke();
    // 2 from the first inside binding and 1 from the one added later. Had the bindings kept their
    // target, the original would hold this 3 and not the 0 checked below.
    EXPECT_EQ(k->pokes, 3);
    EXPECT_EQ(outsideKinds->pokes, 5);
    EXPECT_EQ(kinds->pokes, 0);
}

// Shapes: what was removed from the original since the spare was made is removed from the spare;
// anything else that differs makes a copy through a document. Either way the result is
// Instantiate's.
TEST_F(HierarchyCopyTest, ASpareThatNoLongerFitsGivesWayToACopyThroughADocument) {
    using Step = std::function<void(HierarchyCopyTest&)>;
    struct Case {
        const char* what;
        Step before;  // before the spare is made
        Step change;  // after
        // Whether InstantiateReusing should hand back the spare itself rather than destroy it and
        // make a new copy.
        bool reused;
    };
    const Step none = [](HierarchyCopyTest&) {};
    // Only removed components can be matched by trimming the spare; a removed child counts as a
    // misfit, like an added or reordered one. With two Kinds on Rig, the spare holds counts 3 and
    // 42 and the original only 42, so whichever Kinds stays on the spare must end at 42.
    const Case cases[] = {
        {"nothing changed", none, none, true},
        {"a component removed", none,
         [](HierarchyCopyTest& t) { engine::DestroyImmediate(t.holder); }, true},
        {"the first of two of a type removed",
         [](HierarchyCopyTest& t) { t.rig->AddComponent<Kinds>()->count = 42; },
         [](HierarchyCopyTest& t) { engine::DestroyImmediate(t.kinds); }, true},
        {"every component but the Transform removed", none,
         [](HierarchyCopyTest& t) {
             engine::DestroyImmediate(t.holder);
             engine::DestroyImmediate(t.arm->GetComponent<Probe>());
         },
         true},
        {"a component added", none, [](HierarchyCopyTest& t) { t.hand->AddComponent<Holder>(); },
         false},
        {"a component of another type in a removed one's place", none,
         [](HierarchyCopyTest& t) {
             // Arm goes from Probe, Holder to Probe, Kinds: the number of components stays the
             // same, so only a comparison of types can tell the shapes apart.
             engine::DestroyImmediate(t.holder);
             t.arm->AddComponent<Kinds>();
         },
         false},
        {"a child added", none, [](HierarchyCopyTest& t) { Child(*t.hand, "Finger"); }, false},
        {"a child removed", none, [](HierarchyCopyTest& t) { engine::DestroyImmediate(t.leg); },
         false},
        {"children reordered", none,
         [](HierarchyCopyTest& t) { t.leg->transform()->SetAsFirstSibling(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the rig SetUp has just made. Comparing addresses works because c
        // refers to the array's own element.
        if (&c != &cases[0]) Restart();
        c.before(*this);
        // Held as a Ref because the call below may destroy the object; the Ref then tests as null
        // where a plain pointer would dangle.
        Ref<GameObject> spare = engine::InstantiateDetached(*rig);
        c.change(*this);
        GameObject* reused = engine::InstantiateReusing(*spare, *rig, nullptr, false);
        GameObject* reference = engine::Instantiate(*rig);
        // For a destroyed spare get() gives null, so the comparison is false even if the new copy
        // happens to sit at the old address.
        EXPECT_EQ(reused == spare.get(), c.reused);
        if (!c.reused) {
            EXPECT_FALSE(spare);  // destroyed at once
        }
        EXPECT_FALSE(reused->isTemplate());
        ExpectSameCopies(*reused, *reference);
    }
}

TEST_F(HierarchyCopyTest, AValueNoDocumentCarriesFailsAsTheDocumentCopyFails) {
    // Two spares, because the failed Copy leaves the first one partly written and the later
    // InstantiateReusing needs one that is still whole.
    Ref<GameObject> spare = engine::InstantiateDetached(*rig);
    Ref<GameObject> another = engine::InstantiateDetached(*rig);
    kinds->ratio = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(engine::HierarchyCopy::Copy(*rig, *spare));  // partly written: to be discarded
    EXPECT_THROW(engine::Instantiate(*rig), engine::ContentError);
    EXPECT_THROW(engine::InstantiateReusing(*another, *rig, nullptr), engine::ContentError);
    // The spare is destroyed even though the call threw, so a caller that catches the error must
    // not use it again.
    EXPECT_FALSE(another);
}

TEST_F(HierarchyCopyTest, AReusedSpareIsPlacedWokenAndNumberedAsACopyMadeNow) {
    for (bool underParent : {false, true}) {
        for (bool inWorldSpace : {false, true}) {
            SCOPED_TRACE(std::string(underParent ? "under a parent" : "at the root") +
                         (inWorldSpace ? ", in world space" : ""));
            Restart();
            // Made anew in each round, after Restart, since a parent from the round before went
            // with its engine.
            Transform* parent = nullptr;
            if (underParent) {
                parent = GameObject::Create("Parent")->transform();
                // Turned, moved and scaled unevenly, so that keeping local values and keeping the
                // world placement lead to different results.
                parent->SetPositionAndRotation(Vector3(3, 1, -2), Quaternion::Euler(0, 70, 15));
                parent->SetLocalScale(Vector3(2, 0.5f, 3));
            }
            GameObject* spare = engine::InstantiateDetached(*rig);
            ChangeEverything();
            // A marker id taken after the spare was made. The spare's first ids are older than it,
            // so the reused object passes only if it was numbered again.
            const int before = GameObject::Create("Before")->GetInstanceID();
            Journal().clear();
            GameObject* reused = engine::InstantiateReusing(*spare, *rig, parent, inWorldSpace);
            // A copy of the list, not a reference: Journal() returns the one shared list, which is
            // cleared on the next line for the second run.
            const std::vector<std::string> woken = Journal();
            Journal().clear();
            GameObject* reference = engine::Instantiate(*rig, parent, inWorldSpace);
            ASSERT_EQ(reused, spare);
            EXPECT_EQ(reused->name(), "Rig(Clone)");
            EXPECT_EQ(reused->transform()->parent(), parent);
            EXPECT_EQ(reused->scene(), reference->scene());
            const Transform& a = *reused->transform();
            const Transform& b = *reference->transform();
            EXPECT_TRUE(SameBits(a.position(), b.position()));
            EXPECT_TRUE(SameBits(a.rotation(), b.rotation()));
            EXPECT_TRUE(SameBits(a.localScale(), b.localScale()));
            EXPECT_EQ(reused->activeInHierarchy(), reference->activeInHierarchy());
            // Keeps the comparison below from passing on two empty journals.
            EXPECT_FALSE(woken.empty());
            EXPECT_EQ(woken, Journal());  // the same calls in the same order
            ExpectSameCopies(*reused, *reference);
            // New ids after everything made before it, in the order a copy's are made.
            const std::vector<int> ids = Ids(*reused);
            const std::vector<int> theirs = Ids(*reference);
            ASSERT_EQ(ids.size(), theirs.size());
            EXPECT_GT(ids.front(), before);
            // Compares the steps between neighbouring ids, not the ids themselves: 20, 21, 23 and
            // 40, 41, 43 would agree, both with steps 1 and 2.
            for (size_t i = 1; i < ids.size(); ++i)
                EXPECT_EQ(ids[i] - ids[i - 1], theirs[i] - theirs[i - 1]);
            // The reference was made afterwards, so its first id must lie above the last one given
            // to the reused spare.
            EXPECT_LT(ids.back(), theirs.front());
        }
    }
}

TEST_F(HierarchyCopyTest, BringingAWarmSpareUpToDateAllocatesNothing) {
    GameObject* spare = engine::InstantiateDetached(*rig);
    ChangeEverything();
    ASSERT_TRUE(engine::HierarchyCopy::Copy(*rig, *spare));  // the spare's room grows once
    // Changes within that room: numbers, flags, references, names and texts no longer. (Lists of
    // structs are made anew, as a read makes them: their strings are short here.)
    kinds->count = 100;
    kinds->turn = Quaternion::Euler(5, 6, 7);
    kinds->text = "shorter";
    kinds->self = hand;
    kinds->bones = {hand->transform(), nullptr};
    kinds->limbs.pop_back();
    kinds->SetEnabled(true);
    arm->SetName("Arm");
    hand->transform()->SetLocalPosition(Vector3(7, 7, 7));
    // Gives MatchShape something to do: it has to drop the spare's Holder, and to do so without
    // allocating.
    engine::DestroyImmediate(holder);
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    // MatchShape comes first, since Copy expects the shapes to agree. Both results are kept in
    // plain bools and checked after the count is read, so that nothing the test macros allocate is
    // counted.
    const bool matched = engine::HierarchyCopy::MatchShape(*rig, *spare);
    const bool copied = engine::HierarchyCopy::Copy(*rig, *spare);
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    EXPECT_TRUE(matched);
    EXPECT_TRUE(copied);
    // Made only after the measurement, because a copy through a document allocates.
    GameObject* fresh = engine::InstantiateDetached(*rig);
    fresh->SetName(rig->name());
    ExpectSameCopies(*spare, *fresh);
}

}  // namespace
}  // namespace hierarchy_test
