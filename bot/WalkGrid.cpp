/*
 * Lays a flat grid of square cells over the navigation mesh and searches it with A*. Build fixes
 * which cells are walkable, sizes the per-cell arrays and drops old links, so AddLink has to come
 * after it. Cells are numbered row by row as z * width + x, and -1 stands for no cell. The
 * searches share their per-cell arrays, so a grid can run only one at a time.
 */
#include "bot/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/nav/NavigationSystem.h"

namespace crewfall::bot {

using engine::Vector3;

void WalkGrid::Build(const engine::Bounds& bounds, float floorY) {
    const Vector3 origin(bounds.min().x, floorY, bounds.min().z);
    const int width = std::max(1, int(std::ceil((bounds.max().x - origin.x) / kCellSize)));
    const int depth = std::max(1, int(std::ceil((bounds.max().z - origin.z) / kCellSize)));
    std::vector<unsigned char> walkable(size_t(width * depth), 0);
    if (const engine::NavigationSystem* nav = engine::NavigationSystem::Find()) {
        for (int z = 0; z < depth; ++z) {
            for (int x = 0; x < width; ++x) {
                const Vector3 c(origin.x + (float(x) + 0.5f) * kCellSize, floorY,
                                origin.z + (float(z) + 0.5f) * kCellSize);
                Vector3 hit;
                // On the mesh when the nearest mesh point is the cell's centre itself (seen from
                // above).
                if (nav->SamplePosition(c, 0.5f, hit)) {
                    const float dx = hit.x - c.x, dz = hit.z - c.z;
                    // Height is ignored. A hit more than 0.01 to the side means the mesh only
                    // comes near the centre, and the cell stays closed.
                    walkable[size_t(z * width + x)] = dx * dx + dz * dz < 0.01f * 0.01f;
                }
            }
        }
    }
    Build(origin, width, depth, std::move(walkable));
}

void WalkGrid::Build(const Vector3& origin, int width, int depth,
                     std::vector<unsigned char> walkable) {
    origin_ = origin;
    floorY_ = origin.y;
    width_ = width;
    depth_ = depth;
    walkable_ = std::move(walkable);
    walkable_.resize(size_t(cellCount()), 0);
    links_.clear();
    // FindPath raises search_ before it stamps a cell, so nothing counts as visited yet and later
    // searches need not clear these arrays.
    g_.assign(size_t(cellCount()), 0);
    parent_.assign(size_t(cellCount()), -1);
    stamp_.assign(size_t(cellCount()), -1);
    search_ = 0;
}

void WalkGrid::AddLink(const Link& link) {
    if (walkable(link.entry) && walkable(link.exit)) links_.push_back(link);
}

int WalkGrid::CellAt(const Vector3& p) const {
    // A plain cast would turn -0.5 into 0 and put a point just outside the grid into its first
    // column.
    const int x = int(std::floor((p.x - origin_.x) / kCellSize));
    const int z = int(std::floor((p.z - origin_.z) / kCellSize));
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
    return z * width_ + x;
}

// Scans the square of cells around p, which may itself lie off the grid, and keeps the closest
// centre within radius. On a tie the later cell wins; -1 when there is none.
int WalkGrid::NearestWalkable(const Vector3& p, float radius) const {
    const int reach = int(std::ceil(radius / kCellSize));
    const int cx = int(std::floor((p.x - origin_.x) / kCellSize));
    const int cz = int(std::floor((p.z - origin_.z) / kCellSize));
    int best = -1;
    float bestDistance = radius * radius;
    for (int z = cz - reach; z <= cz + reach; ++z) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (x < 0 || z < 0 || x >= width_ || z >= depth_) continue;
            const int cell = z * width_ + x;
            if (!walkable_[size_t(cell)]) continue;
            const Vector3 c = Center(cell);
            const float d = (c.x - p.x) * (c.x - p.x) + (c.z - p.z) * (c.z - p.z);
            if (d <= bestDistance) {
                bestDistance = d;
                best = cell;
            }
        }
    }
    return best;
}

Vector3 WalkGrid::Center(int cell) const {
    const int x = cell % width_, z = cell / width_;
    return {origin_.x + (float(x) + 0.5f) * kCellSize, floorY_,
            origin_.z + (float(z) + 0.5f) * kCellSize};
}

// Links run one way, from entry to exit. The pointer leads into links_, so use it before the next
// AddLink or Build.
const WalkGrid::Link* WalkGrid::LinkBetween(int cell, int next) const {
    for (const Link& link : links_)
        if (link.entry == cell && link.exit == next) return &link;
    return nullptr;
}

// Returns the path's cost and fills path from start to goal, both included; a start that is
// already a goal gives 0 and a single cell. On failure it returns -1 and path is empty. The
// start's own cost is not asked for, so a search can leave floor that cost closes.
float WalkGrid::FindPath(int start, const std::function<bool(int)>& isGoal,
                         const std::function<float(int)>& cost, const Vector3& goalHint,
                         std::vector<int>& path) {
    path.clear();
    if (!walkable(start)) return -1;
    ++search_;
    // The heuristic leads towards the hint; it is admissible only without vents, which is fine
    // for a bot: it wants a good path quickly, not the proof of the best one.
    const auto h = [&](int cell) {
        const Vector3 c = Center(cell);
        return std::sqrt((c.x - goalHint.x) * (c.x - goalHint.x) +
                         (c.z - goalHint.z) * (c.z - goalHint.z));
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto reach = [&](int cell, int from, float g) {
        // Values under an older stamp are ignored; within this search only a strictly cheaper way
        // in replaces the last.
        if (stamp_[size_t(cell)] == search_ && g_[size_t(cell)] <= g) return;
        stamp_[size_t(cell)] = search_;
        g_[size_t(cell)] = g;
        parent_[size_t(cell)] = from;
        open.push({g + h(cell), cell});
    };
    reach(start, -1, 0);
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        const float g = g_[size_t(cell)];
        // An improved cell is pushed again rather than changed in the queue, so its older, dearer
        // entry is dropped here.
        if (f > g + h(cell) + 1e-4f) continue;  // a stale entry
        if (isGoal(cell)) {
            for (int c = cell; c >= 0; c = parent_[size_t(c)]) path.push_back(c);
            std::reverse(path.begin(), path.end());
            return g;
        }
        const int x = cell % width_, z = cell / width_;
        for (int i = 0; i < 8; ++i) {
            const int nx = x + kDx[i], nz = z + kDz[i];
            if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
            const int next = nz * width_ + nx;
            if (!walkable_[size_t(next)]) continue;
            // A diagonal step needs both side cells walkable, or the path would cut across a
            // wall's corner.
            if (i >= 4 &&
                (!walkable_[size_t(z * width_ + nx)] || !walkable_[size_t(nz * width_ + x)]))
                continue;
            // Negative closes the cell; otherwise it adds to the step, so an extra of 5 makes a
            // straight step cost kCellSize + 5.
            const float extra = cost(next);
            if (extra < 0) continue;
            reach(next, cell, g + (i >= 4 ? 1.41421356f : 1.0f) * kCellSize + extra);
        }
        // A link is one more edge out of its entry cell. Its cost is summed with step lengths, so
        // it must be given as a distance.
        for (const Link& link : links_) {
            if (!linksEnabled_ || link.entry != cell) continue;
            const float extra = cost(link.exit);
            if (extra >= 0) reach(link.exit, cell, g + link.cost + extra);
        }
    }
    return -1;
}

}  // namespace crewfall::bot
