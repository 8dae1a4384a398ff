# Checks a level table entry before it is written: the player's start lies out of every victim's
# sight, and every victim and coin can be reached from it on foot or through the vents. A grid of
# quarter-metre cells stands in for the navigation mesh: walls, stations and the outer walls are
# grown by the impostor's radius.
import math
from collections import deque

CELL = 0.25
RADIUS = 0.45


def _segments(layout):
    out = []
    for x, z, length, yaw in layout.get("walls", []):
        out.append(((x - length / 2, z), (x + length / 2, z)) if yaw == 0 else ((x, z - length / 2), (x, z + length / 2)))
    return out


def _distance(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / (dx * dx + dz * dz)))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dz)


def check_spawn(number, layout):
    px, pz = layout.get("spawn", (0, -2))
    for kind, x, z, yaw, r, a in layout["victims"]:
        if math.hypot(x - px, z - pz) < r + 1.5:
            raise SystemExit(f"level {number}: the spawn point is within sight of the victim at ({x}, {z})")


def check_reachable(number, layout):
    w, d = layout.get("size", (16, 24))
    walls = _segments(layout)
    stations = [(x, z) for x, z, _ in layout.get("stations", [])]
    nx, nz = int(w / CELL), int(d / CELL)

    def cell(p):
        return int((p[0] + w / 2) / CELL), int((p[1] + d / 2) / CELL)

    def free(i, j):
        p = (-w / 2 + (i + 0.5) * CELL, -d / 2 + (j + 0.5) * CELL)
        if abs(p[0]) > w / 2 - 0.1 - RADIUS or abs(p[1]) > d / 2 - 0.1 - RADIUS:
            return False
        if any(_distance(p, a, b) < 0.1 + RADIUS for a, b in walls):
            return False
        return not any(abs(p[0] - x) < 0.5 + RADIUS and abs(p[1] - z) < 0.5 + RADIUS for x, z in stations)

    jumps = {}
    for (a, ad), (b, bd) in layout.get("vents", []):
        jumps[cell(a)] = cell((b[0] + bd[0] * 1.3, b[1] + bd[1] * 1.3))
        jumps[cell(b)] = cell((a[0] + ad[0] * 1.3, a[1] + ad[1] * 1.3))
    start = cell(layout.get("spawn", (0, -2)))
    seen, queue = {start}, deque([start])
    while queue:
        i, j = queue.popleft()
        steps = [(i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)]
        steps += [out for (vi, vj), out in jumps.items() if abs(vi - i) <= 1 and abs(vj - j) <= 1]
        for m in steps:
            if m not in seen and 0 <= m[0] < nx and 0 <= m[1] < nz and free(*m):
                seen.add(m)
                queue.append(m)

    def near(p, cells):
        ci, cj = cell(p)
        return any((ci + di, cj + dj) in seen for di in range(-cells, cells + 1) for dj in range(-cells, cells + 1))

    for kind, x, z, *_ in layout["victims"]:
        if not near((x, z), 4):
            raise SystemExit(f"level {number}: the victim at ({x}, {z}) cannot be reached from the start")
    for c in layout.get("coins", []):
        if not near(c, 2):
            raise SystemExit(f"level {number}: the coin at {c} cannot be reached from the start")
