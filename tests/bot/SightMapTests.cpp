// The bot's two tools on their own: the walk grid's paths (around walls, through vents, never
// through closed floor) and the widened cones of the sight map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/SightMap.h"
#include "bot/WalkGrid.h"

namespace {

using crewfall::bot::InsideCone;
using crewfall::bot::WalkGrid;
using crewfall::bot::Watcher;
using engine::Vector3;

// A grid drawn as text, top row last so that rows read as +z upwards: '.' floor, '#' wall.
WalkGrid Draw(const std::vector<std::string>& rows) {
    const int depth = int(rows.size()), width = int(rows[0].size());
    std::vector<unsigned char> walkable(size_t(width * depth));
    for (int z = 0; z < depth; ++z)
        for (int x = 0; x < width; ++x)
            walkable[size_t(z * width + x)] = rows[size_t(depth - 1 - z)][size_t(x)] != '#';
    WalkGrid grid;
    grid.Build(Vector3(0, 0, 0), width, depth, std::move(walkable));
    return grid;
}

int Cell(const WalkGrid& g, int x, int z) {
    return z * g.width() + x;
}

}  // namespace

TEST(WalkGrid, PathsGoAroundWallsNeverCutCornersAndAvoidClosedFloor) {
    WalkGrid grid = Draw({
        ".....",
        ".###.",
        ".#...",
        ".#.#.",
        ".....",
    });
    const auto free = [](int) { return 0.0f; };
    std::vector<int> path;
    // From inside the pocket (2,2) to the top-left corner (0,4): out through the right side.
    const int goal = Cell(grid, 0, 4);
    const float cost = grid.FindPath(
        Cell(grid, 2, 2), [&](int c) { return c == goal; }, free, grid.Center(goal), path);
    ASSERT_GT(cost, 0);
    EXPECT_EQ(path.front(), Cell(grid, 2, 2));
    EXPECT_EQ(path.back(), goal);
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_TRUE(grid.walkable(path[i]));
        const int dx = path[i] % grid.width() - path[i - 1] % grid.width();
        const int dz = path[i] / grid.width() - path[i - 1] / grid.width();
        if (dx != 0 && dz != 0) {  // a diagonal step has both side cells free
            EXPECT_TRUE(grid.walkable(
                Cell(grid, path[i - 1] % grid.width() + dx, path[i - 1] / grid.width())));
            EXPECT_TRUE(grid.walkable(
                Cell(grid, path[i - 1] % grid.width(), path[i - 1] / grid.width() + dz)));
        }
    }

    // Closing the way out leaves no path.
    const int door = Cell(grid, 3, 2);
    EXPECT_LT(grid.FindPath(
                  Cell(grid, 2, 2), [&](int c) { return c == goal; },
                  [&](int c) { return c == door || c == Cell(grid, 2, 1) ? -1.0f : 0.0f; },
                  grid.Center(goal), path),
              0);
    EXPECT_TRUE(path.empty());
}

TEST(WalkGrid, AVentLinksTwoRoomsAndIsTakenOnlyWhileLinksAreOn) {
    WalkGrid grid = Draw({
        "..#..",
        "..#..",
        "..#..",
    });
    WalkGrid::Link vent;
    vent.entry = Cell(grid, 1, 1);
    vent.exit = Cell(grid, 3, 1);
    vent.cost = 3.0f;
    grid.AddLink(vent);
    const int goal = Cell(grid, 4, 1);
    std::vector<int> path;
    const auto isGoal = [&](int c) { return c == goal; };
    const auto free = [](int) { return 0.0f; };
    EXPECT_GT(grid.FindPath(Cell(grid, 0, 1), isGoal, free, grid.Center(goal), path), 3.0f);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NE(grid.LinkBetween(vent.entry, vent.exit), nullptr);
    grid.SetLinksEnabled(false);
    EXPECT_LT(grid.FindPath(Cell(grid, 0, 1), isGoal, free, grid.Center(goal), path), 0);
}

TEST(SightMap, ConesAreWidenedByTheirMarginsAndSeeAllAroundUpClose) {
    Watcher w;
    w.eye = Vector3(0, 1, 0);
    w.yaw = 0;  // looking along +z
    w.radius = 4;
    w.angle = 60;
    const struct {
        Vector3 p;
        float radiusMargin, angleMargin;
        bool inside;
    } cases[] = {
        {{0, 0, 3}, 0, 0, true},         // straight ahead
        {{0, 0, 4.5f}, 0, 0, false},     // beyond the radius
        {{0, 0, 4.5f}, 1, 0, true},      // ... within its margin
        {{2, 0, 2}, 0, 0, false},        // 45 degrees off a 30-degree half angle
        {{2, 0, 2}, 0, 20, true},        // ... within the angle's margin
        {{0, 0, -3}, 1, 20, false},      // behind
        {{0.1f, 0, -0.1f}, 0, 0, true},  // close enough to be felt
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsideCone(w, c.p, c.radiusMargin, c.angleMargin), c.inside)
            << c.p.x << "," << c.p.z << " margins " << c.radiusMargin << "/" << c.angleMargin;
}
