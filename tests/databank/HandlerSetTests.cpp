/*
 * Checks the rules that event delivery in the data bank rests on: when two handlers count as
 * equal, in what order a set calls them, and what a raise does while handlers change, throw or
 * vanish. Handlers are rebuilt from a function and target whenever they are needed, so adding and
 * removing lean on that equality. Tests of a bare HandlerSet own their state, while those going
 * through EventProvider use the DataBankTest fixture because its tables are shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "databank/core/EventProvider.h"
#include "databank/core/HandlerSet.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/databank/DataBankTestSupport.h"

using namespace databank_test;
using OrvoGames::Internal::DataBank::EventProvider;
using OrvoGames::Internal::DataBank::Handler;
using OrvoGames::Internal::DataBank::HandlerSet;

namespace {

// Shared by the process, so a test sets it to zero before counting.
int g_freeCalls = 0;
void FreeHandler() {
    ++g_freeCalls;
}
void OtherFreeHandler() {}

// Names the recorders in the order the set holds them, by comparing each stored handler with a
// fresh one for every candidate. Handlers not bound to Recorder::Call of a listed recorder leave
// no entry.
std::vector<std::string> Order(const HandlerSet<>& set, const std::vector<Recorder*>& recorders) {
    std::vector<std::string> out;
    set.ForEach([&](const Handler<>& h) {
        for (Recorder* r : recorders)
            if (h == Handler<>(r, &Recorder::Call)) out.push_back(r->name);
    });
    return out;
}

}  // namespace

TEST(Handler, EqualWhenMadeAnewForTheSameFunctionAndTarget) {
    Recorder a{"a"}, b{"b"};
    EXPECT_EQ(Handler<>(&a, &Recorder::Call), Handler<>(&a, &Recorder::Call));
    EXPECT_NE(Handler<>(&a, &Recorder::Call), Handler<>(&b, &Recorder::Call));
    EXPECT_NE(Handler<>(&a, &Recorder::Call), Handler<>(&a, &Recorder::Fail));
    EXPECT_EQ(Handler<>(&FreeHandler), Handler<>(&FreeHandler));
    EXPECT_NE(Handler<>(&FreeHandler), Handler<>(&OtherFreeHandler));
    // Equal handlers must hash alike; unequal ones are not checked, since two different handlers
    // may share a hash.
    EXPECT_EQ(Handler<int>(&a, &Recorder::TakeInt).Hash(),
              Handler<int>(&a, &Recorder::TakeInt).Hash());
    // The method is real but the target is null, and that alone makes the handler empty.
    EXPECT_TRUE(Handler<>(static_cast<Recorder*>(nullptr), &Recorder::Call).empty());
}

TEST(HandlerSet, HoldsEachHandlerOnce) {
    Recorder a{"a"};
    HandlerSet<> set;
    EXPECT_TRUE(set.Add(Handler<>(&a, &Recorder::Call)));
    EXPECT_FALSE(set.Add(Handler<>(&a, &Recorder::Call)));
    set.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(set.Remove(Handler<>(&a, &Recorder::Call)));
    EXPECT_FALSE(set.Remove(Handler<>(&a, &Recorder::Call)));
    set.Invoke();
    EXPECT_EQ(a.calls, 1);
}

// Freed places are reused, most recently freed first; an emptied set starts afresh.
TEST(HandlerSet, OrderAfterRemovalsFollowsFreedPlaces) {
    Recorder a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"};
    const std::vector<Recorder*> all = {&a, &b, &c, &d, &e};
    struct Step {
        char op;  // '+' add, '-' remove
        Recorder* r;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> order;
    };
    // Worked through for the third case: a, b and c take places 0, 1 and 2, and removing a then c
    // frees 0 then 2. So d takes 2 and e takes 0, which reads e, b, d. In the emptied case,
    // reusing the freed places would give e, d instead of d, e.
    const std::vector<Case> cases = {
        {"addition order", {{'+', &a}, {'+', &b}, {'+', &c}}, {"a", "b", "c"}},
        {"a freed place is taken by the next addition",
         {{'+', &a}, {'+', &b}, {'+', &c}, {'-', &b}, {'+', &d}},
         {"a", "d", "c"}},
        {"most recently freed place first",
         {{'+', &a}, {'+', &b}, {'+', &c}, {'-', &a}, {'-', &c}, {'+', &d}, {'+', &e}},
         {"e", "b", "d"}},
        {"once the freed places are used, additions go last",
         {{'+', &a}, {'+', &b}, {'-', &a}, {'+', &c}, {'+', &d}},
         {"c", "b", "d"}},
        {"an emptied set starts afresh",
         {{'+', &a}, {'+', &b}, {'+', &c}, {'-', &b}, {'-', &a}, {'-', &c}, {'+', &d}, {'+', &e}},
         {"d", "e"}},
        {"a duplicate addition takes no freed place",
         {{'+', &a}, {'+', &b}, {'-', &a}, {'+', &b}, {'+', &c}},
         {"c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandlerSet<> set;
        for (const Step& s : c.steps) {
            if (s.op == '+')
                set.Add(Handler<>(s.r, &Recorder::Call));
            else
                set.Remove(Handler<>(s.r, &Recorder::Call));
        }
        EXPECT_EQ(Order(set, all), c.order);
        EXPECT_EQ(set.size(), c.order.size());
    }
}

// Listeners made ahead announce themselves: adding them later takes nothing from the heap, whoever
// comes first, and the set's order rules are those of any add.
TEST(HandlerSet, ExpectedHandlersAreAddedWithoutTakingFromTheHeap) {
    Recorder a{"a"}, b{"b"}, c{"c"}, d{"d"};
    HandlerSet<> set;
    set.Add(Handler<>(&a, &Recorder::Call));
    // One call for each of the three additions below, made before the count is read so that any
    // room taken here is not charged to them.
    for (int i = 0; i < 3; ++i) set.Expect();
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    set.Add(Handler<>(&b, &Recorder::Call));
    set.Add(Handler<>(&c, &Recorder::Call));
    set.Add(Handler<>(&d, &Recorder::Call));
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    // Order builds vectors and strings of its own, so it runs after the allocation check.
    EXPECT_EQ(Order(set, {&a, &b, &c, &d}), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A raise calls a copy: removals and additions made by a handler apply from the next raise.
TEST_F(DataBankTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<std::string> journal;
    struct SelfRemover {
        std::vector<std::string>* journal;
        Recorder* late;
        Recorder* last;
        // Runs in the middle of a raise and changes the very set being raised: it adds one
        // handler, then removes itself and one whose turn has not come yet.
        void Call() {
            journal->push_back("remover");
            EventProvider<>::RegisterEvent("Evt", Handler<>(late, &Recorder::Call));
            EventProvider<>::UnregisterEvent("Evt", Handler<>(this, &SelfRemover::Call));
            EventProvider<>::UnregisterEvent("Evt", Handler<>(last, &Recorder::Call));
        }
    };
    // The bank's handlers refer to these locals, which do not unregister themselves; the fixture's
    // TearDown clears the tables before another test can raise the event.
    Recorder first{"first", &journal}, last{"last", &journal}, late{"late", &journal};
    SelfRemover remover{&journal, &late, &last};
    EventProvider<>::RegisterEvent("Evt", Handler<>(&first, &Recorder::Call));
    EventProvider<>::RegisterEvent("Evt", Handler<>(&remover, &SelfRemover::Call));
    EventProvider<>::RegisterEvent("Evt", Handler<>(&last, &Recorder::Call));

    EventProvider<>::Invoke("Evt");
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "remover", "last"}));

    journal.clear();
    EventProvider<>::Invoke("Evt");
    // The removed handler was still called in the raise that removed it; the added one only now.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

TEST_F(DataBankTest, AFailingHandlerEndsTheRaiseAndReachesTheRaiser) {
    std::vector<std::string> journal;
    Recorder first{"first", &journal}, failing{"failing", &journal}, last{"last", &journal};
    EventProvider<>::RegisterEvent("Evt", Handler<>(&first, &Recorder::Call));
    EventProvider<>::RegisterEvent("Evt", Handler<>(&failing, &Recorder::Fail));
    EventProvider<>::RegisterEvent("Evt", Handler<>(&last, &Recorder::Call));
    // Recorder::Fail throws before it writes to the journal, so just "first" appears there; the
    // absence of "last" shows that later handlers are not called.
    EXPECT_THROW(EventProvider<>::Invoke("Evt"), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
}

TEST_F(DataBankTest, RaisingWithoutListenersIsSilentAndEmptyHandlersAreRefused) {
    EXPECT_NO_THROW(EventProvider<>::Invoke("Nobody"));
    EXPECT_NO_THROW(EventProvider<int>::Invoke("Nobody", 3));
    EXPECT_THROW(EventProvider<>::RegisterEvent("Evt", Handler<>()), std::invalid_argument);
    EventProvider<>::RegisterEvent("Evt", Handler<>(&FreeHandler));
    g_freeCalls = 0;
    EventProvider<>::Invoke("Evt");
    EXPECT_EQ(g_freeCalls, 1);
    // An emptied set stays in the map.
    EventProvider<>::UnregisterEvent("Evt", Handler<>(&FreeHandler));
    EXPECT_EQ(EventProvider<>::events().count("Evt"), 1u);
    EventProvider<>::Invoke("Evt");
    EXPECT_EQ(g_freeCalls, 1);
}

// More handlers than the inline copy holds still raise in order, with the same copy rule.
TEST(HandlerSet, RaisesBeyondTheInlineCopyKeepOrder) {
    std::vector<std::string> journal;
    // Sized once up front because the handlers point at the elements; growing the vector later
    // could move them and leave those pointers dangling.
    std::vector<Recorder> recorders(HandlerSet<>::kInlineHandlers + 4);
    HandlerSet<> set;
    std::vector<std::string> expected;
    for (size_t i = 0; i < recorders.size(); ++i) {
        recorders[i].name = std::to_string(i);
        recorders[i].journal = &journal;
        set.Add(Handler<>(&recorders[i], &Recorder::Call));
        expected.push_back(recorders[i].name);
    }
    set.Invoke();
    EXPECT_EQ(journal, expected);
}

// A component's handler is skipped once the component is gone, and a new component is never taken
// for the old one.
class Counter : public engine::Component {
    ENGINE_TYPE(Counter, engine::Component)
public:
    // Static, so the count can still be read after the component has been destroyed.
    static inline int calls = 0;
    void Call() { ++calls; }
};

TEST_F(DataBankTest, HandlersOfDestroyedObjectsAreSkipped) {
    // Declared before the engine, so the folder outlives it when the test ends.
    engine::test::TempFolder content;
    engine::Engine engine({.contentDir = content.path()});
    auto* go = engine::GameObject::Create("counter");
    auto* counter = go->AddComponent<Counter>();
    Counter::calls = 0;
    EventProvider<>::RegisterEvent("Evt", Handler<>(counter, &Counter::Call));
    EventProvider<>::Invoke("Evt");
    EXPECT_EQ(Counter::calls, 1);
    engine::Destroy(go);
    engine.Tick();
    // Nothing here unregistered the handler, so this raise comes after its component is gone; the
    // count staying at 1 shows it was not called.
    EXPECT_NO_THROW(EventProvider<>::Invoke("Evt"));
    EXPECT_EQ(Counter::calls, 1);
}
