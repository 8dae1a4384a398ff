// A notifying data-bank write: the value changes on every iteration, so each write stores the value
// and raises its handler set (copy included). Reports nanoseconds and heap allocations per write;
// the goal is 0 allocations for up to 16 handlers, for numbers and for records like the joystick's
// (whose asset also mirrors each change, boxed, into the generic-object table).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "databank/DataBankModule.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableData.h"
#include "databank/core/DataBankTables.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeRegistry.h"

using namespace OrvoGames::Internal::DataBank;

namespace {

struct Sink {
    long sum = 0;
    void Take(int v) { sum += v; }
};

void RunWrites(benchmark::State& state, const auto& write, std::vector<Sink>& sinks) {
    int value = 0;
    write(++value);  // the key exists and the tables are warm
    bench::AllocationCounter counter;
    for (auto _ : state) write(++value);
    const double writes = static_cast<double>(state.iterations());
    state.counters["allocs/write"] = static_cast<double>(counter.count()) / writes;
    state.counters["handlers"] = static_cast<double>(sinks.size());
    long total = 0;
    for (const Sink& s : sinks) total += s.sum;
    benchmark::DoNotOptimize(total);
}

void BM_NotifyingWrite(benchmark::State& state) {
    DataBankTables::ClearAllForTests();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    const DataKey key("CoinsAmount");
    for (Sink& s : sinks)
        DataProvider<int>::RegisterOnValueChange(key, Handler<int>(&s, &Sink::Take));
    RunWrites(
        state, [&](int v) { DataProvider<int>::SetValue(key, v); }, sinks);
    DataBankTables::ClearAllForTests();
}
// 17 shows the fallback of the raise's copy to the heap.
BENCHMARK(BM_NotifyingWrite)->Arg(1)->Arg(16)->Arg(17);

// The same through a data asset, whose own mirror into the generic-object table runs on each
// change.
void BM_NotifyingAssetWrite(benchmark::State& state) {
    engine::Log::SetEcho(false);
    RegisterDataBankModule();
    DataBankTables::ClearAllForTests();
    {
        engine::Engine engine({.contentDir = "/nonexistent"});
        auto* asset = static_cast<IntScriptableData*>(engine.assets().Add(
            "resources/data/CoinsAmount.asset.json", std::make_unique<IntScriptableData>()));
        std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
        for (Sink& s : sinks) asset->AddOnValueChange(Handler<int>(&s, &Sink::Take));
        RunWrites(
            state, [&](int v) { asset->SetValue(v); }, sinks);
    }
    DataBankTables::ClearAllForTests();
}
BENCHMARK(BM_NotifyingAssetWrite)->Arg(1)->Arg(15);

// A record of the joystick's shape (28 bytes: two vectors, two floats, a flag), written whole each
// frame a finger moves.
struct StickRecord {
    ENGINE_STRUCT(StickRecord)
    engine::Vector2 stick;
    engine::Vector2 centre;
    float radius = 0;
    float angle = 0;
    bool active = false;
    friend bool operator==(const StickRecord&, const StickRecord&) = default;
    static void Reflect(engine::TypeBuilder<StickRecord>& t) {
        t.Field("stick", &StickRecord::stick);
        t.Field("radius", &StickRecord::radius);
    }
};

class StickData : public ScriptableData<StickRecord> {
    ENGINE_TYPE(StickData, ScriptableData<StickRecord>)
};

struct RecordSink {
    float sum = 0;
    void Take(const StickRecord& r) { sum += r.stick.x; }
};

void BM_NotifyingRecordAssetWrite(benchmark::State& state) {
    engine::Log::SetEcho(false);
    RegisterDataBankModule();
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("bench.databank");
    m.Add<ScriptableData<StickRecord>>("bench::ScriptableData<StickRecord>");
    m.Add<StickData>("bench::StickData");
    DataBankTables::ClearAllForTests();
    {
        engine::Engine engine({.contentDir = "/nonexistent"});
        auto* asset = static_cast<StickData*>(engine.assets().Add(
            "resources/data/StickData.asset.json", std::make_unique<StickData>()));
        std::vector<RecordSink> sinks(static_cast<size_t>(state.range(0)));
        for (RecordSink& s : sinks)
            asset->AddOnValueChange(Handler<StickRecord>(&s, &RecordSink::Take));
        StickRecord record;
        record.active = true;
        auto write = [&](int v) {
            record.stick.x = float(v);
            asset->SetValue(record);
        };
        write(0);
        bench::AllocationCounter counter;
        int value = 0;
        for (auto _ : state) write(++value);
        state.counters["allocs/write"] =
            static_cast<double>(counter.count()) / static_cast<double>(state.iterations());
        state.counters["handlers"] = static_cast<double>(sinks.size());
        float total = 0;
        for (const RecordSink& s : sinks) total += s.sum;
        benchmark::DoNotOptimize(total);
    }
    DataBankTables::ClearAllForTests();
}
BENCHMARK(BM_NotifyingRecordAssetWrite)->Arg(1)->Arg(15);

}  // namespace

BENCHMARK_MAIN();
