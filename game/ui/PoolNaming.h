#pragma once
// Shared by the two pools: the name a copy takes, and the "asked for a name nobody holds" report.

#include <string>
#include <string_view>
#include <vector>

namespace pool_detail {

/// `name` with every "(Clone)" removed, so a copy carries its template's name.
std::string WithoutCloneSuffix(std::string_view name);

/// Logs once per (pool, name) that a request found nothing; `reported` remembers the names.
void ReportEmpty(std::vector<std::string>& reported, std::string_view poolPath,
                 std::string_view name, bool known);

}  // namespace pool_detail
