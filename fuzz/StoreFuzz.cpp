// Fuzzes the store file: the input is the bytes of crewfall.db. Opening must either give a
// working store or keep the broken file aside and start an empty one (or throw the store's
// runtime_error when the file is merely unusable); every operation afterwards must work or throw
// that error. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <sqlite3.h>

#include "engine/platform/Log.h"
#include "engine/platform/PersistentStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A real store with a few keys, as the corpus's seed: mutations of it reach SQLite's page
// handling and the schema check rather than stopping at the file header.
void WriteSeed(const std::filesystem::path& corpus) {
    if (corpus.empty()) return;
    const auto seed = corpus / "seed-store.db";
    if (std::filesystem::exists(seed)) return;
    {
        auto store = engine::PersistentStore::Open(fuzz::ScratchFolder() / "seed/crewfall.db");
        store->SetInt("CoinsAmount", 250);
        store->SetInt("CurrentLevel", 3);
        store->SetInt("UsingVibrations", 1);
    }
    std::filesystem::copy_file(fuzz::ScratchFolder() / "seed/crewfall.db", seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnsureCorpusFolder(*argc, *argv);
    engine::Log::SetEcho(false);
    WriteSeed(fuzz::FirstCorpusFolder(*argc, *argv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::ScratchFolder() / "data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const auto file = folder / "crewfall.db";
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        auto store = engine::PersistentStore::Open(file);
        store->GetInt("CoinsAmount");
        store->HasKey("CurrentLevel");
        store->SetInt("CoinsAmount", 7);
        if (store->GetInt("CoinsAmount") != 7) __builtin_trap();  // an acknowledged write lost
        store->DeleteKey("CurrentLevel");
        store->DeleteAll();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
