#pragma once
// WalkGrid: the level's walkable floor as a grid of square cells, sampled once from the live
// navigation mesh, with the vents as extra links between distant cells. The bot plans on it: a
// path is a list of cells, each step to one of the eight neighbours (diagonals only where both
// side cells are walkable, so a path never cuts a wall's corner) or through a vent.
//
//     WalkGrid grid;
//     grid.Build(navMeshBounds, floorHeight);   // after the level's mesh is live
//     int from = grid.CellAt(player), to = grid.CellAt(target);
//     grid.FindPath(from, isGoal, blocked, path);
//
// Cells are numbered row by row (x fastest); -1 is "no cell".

#include <functional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace crewfall::bot {

class WalkGrid {
public:
    /// Edge of a cell, metres: fine enough that the navigation mesh's gaps at walls (twice the
    /// agent's radius and more) are several cells wide.
    static constexpr float kCellSize = 0.25f;

    /// A vent: walking into `entry` comes out at `exit` after `seconds`.
    struct Link {
        int entry = -1;
        int exit = -1;
        engine::Vector3 ventPosition;
        float cost = 0;  // in metres of walking
    };

    /// Samples the navigation mesh over `bounds` at height `floorY`.
    void Build(const engine::Bounds& bounds, float floorY);
    /// A grid of `width` x `depth` cells from its lower corner `origin`, walkable where
    /// `walkable` (row by row) is non-zero.
    void Build(const engine::Vector3& origin, int width, int depth,
               std::vector<unsigned char> walkable);
    void AddLink(const Link& link);
    /// Paths take vents only while links are on (the default).
    void SetLinksEnabled(bool on) { linksEnabled_ = on; }

    int width() const { return width_; }
    int depth() const { return depth_; }
    int cellCount() const { return width_ * depth_; }
    bool walkable(int cell) const { return cell >= 0 && cell < cellCount() && walkable_[cell]; }
    /// The cell containing `p`, or -1 outside the grid.
    int CellAt(const engine::Vector3& p) const;
    /// The walkable cell nearest to `p` within `radius` metres, or -1.
    int NearestWalkable(const engine::Vector3& p, float radius) const;
    engine::Vector3 Center(int cell) const;
    const std::vector<Link>& links() const { return links_; }
    /// The link whose entry is `cell` and whose exit is `next`, or null.
    const Link* LinkBetween(int cell, int next) const;

    /// A* from `start` to the nearest cell for which `isGoal` holds, never entering a cell for
    /// which `cost` returns a negative value; `cost` is the extra cost (metres) of entering a cell.
    /// Fills `path` (start first) and returns its cost, or -1 when no goal is reachable.
    float FindPath(int start, const std::function<bool(int)>& isGoal,
                   const std::function<float(int)>& cost, const engine::Vector3& goalHint,
                   std::vector<int>& path);

private:
    engine::Vector3 origin_;
    float floorY_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<unsigned char> walkable_;
    std::vector<Link> links_;
    bool linksEnabled_ = true;
    // A* scratch, sized once.
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<int> stamp_;
    int search_ = 0;
};

}  // namespace crewfall::bot
