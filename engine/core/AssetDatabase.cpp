/*
 * Turns content-relative paths into live assets, held and owned by a cache keyed by path. Load
 * looks there first, otherwise picks a loader by the end of the file name, runs it, names the
 * result and passes it to Add, which caches and enables it. A loader may call Load again for
 * assets its file refers to, so the paths in progress are kept in loading_ to catch cycles. Add
 * also records the order of arrival, which UnloadAll walks backwards.
 */
#include "engine/core/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/ContentPath.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a loader can be registered before any database
// exists.
std::map<std::string, AssetDatabase::Loader>& Loaders() {
    static std::map<std::string, AssetDatabase::Loader> loaders;
    return loaders;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

void AssetDatabase::RegisterLoader(std::string suffix, Loader loader) {
    Loaders()[std::move(suffix)] = std::move(loader);
}

std::vector<std::string> AssetDatabase::Suffixes() {
    std::vector<std::string> out;
    for (const auto& [suffix, loader] : Loaders()) out.push_back(suffix);
    // Load takes the first suffix that matches, so the longest must come first: with ".json" and
    // ".asset.json" both registered, "X.asset.json" goes to the second. Ties need no order, as two
    // different suffixes of equal length cannot both end one name.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return out;
}

AssetDatabase::AssetDatabase(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)) {}

AssetDatabase::~AssetDatabase() {
    UnloadAll();
}

// An empty result from ContentPath means the path was refused; the error carries the path as it
// was written.
std::string AssetDatabase::Normalise(std::string_view path) {
    std::string problem;
    std::string normal = ContentPath::Normalise(path, &problem);
    if (normal.empty()) throw ContentError(std::string(path), "", problem);
    return normal;
}

Asset* AssetDatabase::Find(std::string_view assetPath) const {
    // Paths as code and content write them are usually normal already: look those up without
    // building a string, so per-frame look-ups cost no allocation.
    if (auto it = cache_.find(assetPath); it != cache_.end()) return it->second.get();
    auto it = cache_.find(Normalise(assetPath));
    return it == cache_.end() ? nullptr : it->second.get();
}

bool AssetDatabase::Exists(std::string_view assetPath) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(contentDir_ / Normalise(assetPath), ec);
}

Asset* AssetDatabase::Load(std::string_view assetPath) {
    if (auto it = cache_.find(assetPath); it != cache_.end()) return it->second.get();
    const std::string path = Normalise(assetPath);
    // Another spelling of a cached path must give the same asset, not a second copy.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    // If A refers to B and B back to A, loading_ holds A and B when A is asked for again. A is not
    // cached yet, because Add runs only after its loader returns, so without this test the loads
    // would recurse without end.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw ContentError(path, "", "the asset refers to itself through its references");
    const std::filesystem::path file = contentDir_ / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw ContentError(path, "",
                           "the asset file is missing (looked in " + contentDir_.string() + ")");
    if (!ContentPath::Contains(contentDir_, file))
        throw ContentError(path, "", "a symbolic link leads out of the content folder");
    std::string suffix;
    for (const std::string& s : Suffixes()) {
        if (EndsWith(path, s)) {
            suffix = s;
            break;
        }
    }
    if (suffix.empty()) throw ContentError(path, "", "no loader reads files of this kind");
    loading_.push_back(path);
    std::unique_ptr<Asset> asset;
    try {
        // Loaders name the place of what they find; what escapes them unnamed is at least put
        // down to this file.
        asset = Loaders()[suffix](file, path);
    } catch (const nlohmann::json::exception& e) {
        // Each handler removes the path before throwing: left in loading_, it would make the next
        // attempt at this file look like a cycle.
        loading_.pop_back();
        throw ContentError(path, "", ContentJson::Describe(e));
    } catch (const std::bad_alloc&) {
        loading_.pop_back();
        throw ContentError(path, "", "the file's values are too large to load");
    } catch (...) {
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    // "resources/data/CoinsAmount.asset.json" is named "CoinsAmount". The name is set before Add,
    // so OnEnable can already use it.
    std::string fileName = std::filesystem::path(path).filename().string();
    asset->SetName(fileName.substr(0, fileName.size() - suffix.size()));
    return Add(path, std::move(asset));
}

// The error is compared with both spellings because Normalise reports the path as written, while
// the later checks in Load report the normalised one.
Asset* AssetDatabase::Load(std::string_view assetPath, const SerializeContext& referrer) {
    try {
        return Load(assetPath);
    } catch (const ContentError& e) {
        // Only a refusal of the path itself moves to the referrer; see the header.
        const bool aboutThePath =
            e.jsonPath().empty() && (e.file() == assetPath || e.file() == NormalOrEmpty(assetPath));
        if (!aboutThePath) throw;
        referrer.Fail("\"" + ContentError::Excerpt(assetPath) + "\": " + e.problem());
    }
}

// Does not throw on a refused path, as it is called while another error is being handled.
std::string AssetDatabase::NormalOrEmpty(std::string_view path) {
    return ContentPath::Normalise(path, nullptr);
}

Asset* AssetDatabase::Add(std::string assetPath, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    raw->assetPath_ = assetPath;
    // Cached before OnEnable runs, so a look-up of this path from there finds the asset instead of
    // loading it again.
    cache_[std::move(assetPath)] = std::move(asset);
    loadOrder_.push_back(raw);
    raw->enabled_ = true;
    raw->OnEnable();
    return raw;
}

std::vector<std::string> AssetDatabase::List(std::string_view folder) const {
    std::vector<std::string> out;
    const std::filesystem::path root = contentDir_ / Normalise(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return out;
    const auto suffixes = Suffixes();
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // An error while walking ends the search, and the paths found so far are still returned.
        if (ec) break;
        if (!it->is_regular_file()) continue;
        // generic_string writes '/' on every platform, in keeping with the form asset paths use.
        std::string rel = std::filesystem::relative(it->path(), contentDir_).generic_string();
        for (const std::string& s : suffixes) {
            if (EndsWith(rel, s)) {
                out.push_back(rel);
                break;
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Nothing is freed until the loop has disabled every asset. A second call finds both containers
// empty and does nothing, which matters because Engine calls this before the destructor does.
void AssetDatabase::UnloadAll() {
    // Last loaded first: an asset may still use the ones it referred to while being disabled.
    for (auto it = loadOrder_.rbegin(); it != loadOrder_.rend(); ++it) {
        Asset* a = *it;
        if (!a->enabled_) continue;
        a->enabled_ = false;
        // One failing asset must not keep the rest from being disabled, nor let an exception out
        // of the destructor.
        try {
            a->OnDisable();
        } catch (const std::exception& e) {
            Log::Error("OnDisable of asset \"{}\" failed: {}", a->name(), e.what());
        }
    }
    loadOrder_.clear();
    cache_.clear();
}

}  // namespace engine
