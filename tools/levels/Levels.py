#!/usr/bin/env python3
# Writes the game's levels and its first scene:
#   content/levels/LevelNN.prefab.json  one level template each (walls, floor, stations, vents,
#                                        coins, victims, spawn point), in a rising curve;
#   content/scenes/Game.scene.json      scene 0: game and level managers, the data bank proxy, the
#                                        impostor (normal and Zabbo style), the camera rig, the HUD
#                                        with its end panels, the cage and the confetti, and the
#                                        event wiring between them.
# Usage: Levels.py [OUTPUT_DIR] (default: the repository's content/ folder).
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from LevelPieces import box, floor, outer_walls, piece, vent, wall  # noqa: E402
from GameScene import game_scene  # noqa: E402
from LevelCheck import check_reachable, check_spawn  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

EVENTS = "resources/events/"
COLOURS = ["Blue", "Green", "Yellow", "Purple", "Black"]
VICTIM_PREFABS = {"turn": "prefabs/VictimTurning.prefab.json", "work": "prefabs/Victim.prefab.json"}
FOV_PATH = "FieldOfView"  # where the victim prefab carries its sight
STATION_PREFAB = "prefabs/ComputerTask.prefab.json"
PICKUP_LAYER = 11  # coins
STAND_OFFSET = 1.0  # the station prefab's TaskPosition, ahead of the station along its facing


def victim(index, kind, pos, yaw, radius, angle, zabbo):
    vid = f"victim{index}"
    listeners = [{"name": f"On {what}", "components": [{
        "type": "OrvoGames::Internal::DataBank::ScriptableEventListener",
        "fields": {"m_event": {"asset": EVENTS + what + ".asset.json"},
                   "OnInvoked": [{"target": {"ref": vid, "component": "Victim"}, "method": "OnGameOver"}]}}]}
        for what in ("OnPlayerWin", "OnPlayerDied")]
    colour = COLOURS[index % len(COLOURS)]
    overrides = [{"path": "Crew/Crew/CrewBody", "component": "engine::SkinnedMeshRenderer", "fields": {
                      "sharedMaterials": [{"asset": f"materials/Crew{colour}.material.json"},
                                          {"asset": "materials/Visor.material.json"}]}},
                 {"path": "", "component": "Victim", "fields": zabbo_fields(vid) if zabbo else {}}]
    return {"prefab": VICTIM_PREFABS[kind], "id": vid, "name": f"Victim {index + 1} ({colour})",
            "position": pos, "rotation": [0, yaw, 0],
            "overrides": overrides + fov_override(radius, angle),
            "children": listeners + ([dead_body(colour)] if zabbo else [])}


def zabbo_fields(vid):
    # The Zabbo style is not cut: at its death the living body hides and the dead one shows.
    return {"isZabboCharacter": True, "bodyMeshesGO": [{"ref": vid, "path": "Crew"}],
            "deadMeshesGO": [{"ref": vid, "path": "Dead Body"}]}


def dead_body(colour):
    # The crew model lying on its back, as the body left behind.
    return {"name": "Dead Body", "active": False, "position": [0, 0.35, -0.6], "rotation": [-90, 0, 0],
            "children": [{"prefab": "models/Crew.gltf", "overrides": [
                {"path": "Crew/CrewBody", "component": "engine::SkinnedMeshRenderer", "fields": {
                    "sharedMaterials": [{"asset": f"materials/Crew{colour}.material.json"},
                                        {"asset": "materials/Visor.material.json"}]}}]}]}


def fov_override(radius, angle):
    return [{"path": FOV_PATH, "component": "FieldOfView", "fields": {"viewRadius": radius, "viewAngle": angle}}]


def station(index, pos, yaw):
    return {"prefab": STATION_PREFAB, "name": f"Station {index + 1}", "position": pos, "rotation": [0, yaw, 0]}


def coin(index, pos):
    # On a layer of its own: a coin is not level geometry (the navigation mesh would cut a hole
    # round it that keeps the impostor from ever touching it), nor cover from a crew member's
    # sight, nor a wall for the camera to fade.
    return {"name": f"Coin {index + 1}", "layer": PICKUP_LAYER, "position": [pos[0], 0.6, pos[1]],
            "components": [box([0, 0, 0], [0.6, 0.6, 0.2]),
                           {"type": "engine::Rigidbody", "fields": {"useGravity": False}},
                           {"type": "Coin", "fields": {
                               "moneyAmount": {"asset": "resources/data/CoinsAmount.asset.json"},
                               "coinsInLevel": {"asset": "resources/data/CoinsInLevel.asset.json"},
                               "pickSound": {"ref": "coinSound"}}},
                           {"type": "engine::Tween", "fields": {"property": "LocalRotation", "endValue": [0, 360, 0],
                                                                "isRelative": True, "duration": 2, "loops": -1}}],
            "children": [{"prefab": "models/Props.gltf", "name": "Mesh",
                          "overrides": [{"path": p, "active": False} for p in ("Cage", "Knife")]}]}


def check_coins(number, layout):
    # A coin on a station's standing point or a vent gets in the way of whoever walks there.
    keep_clear = [(x, z) for (x, z), _ in sum((list(pair) for pair in layout.get("vents", [])), [])]
    for x, z, yaw in layout.get("stations", []):
        keep_clear += [(x, z), (x + STAND_OFFSET * math.sin(math.radians(yaw)),
                                z + STAND_OFFSET * math.cos(math.radians(yaw)))]
    for cx, cz in layout.get("coins", []):
        for x, z in keep_clear:
            if math.hypot(cx - x, cz - z) < 1.5:
                raise SystemExit(f"level {number}: the coin at ({cx}, {cz}) is in the way at ({x:g}, {z:g})")


def level_prefab(number, layout):
    check_spawn(number, layout)
    check_coins(number, layout)
    check_reachable(number, layout)
    w, d = layout.get("size", (16, 24))
    zabbo = layout.get("zabbo", False)
    children = [floor(w, d)] + outer_walls(w, d)
    for i, (x, z, length, yaw) in enumerate(layout.get("walls", [])):
        children.append(wall(f"Inner Wall {i + 1}", [x, 0, z], length, yaw))
    for i, (x, z, yaw) in enumerate(layout.get("stations", [])):
        children.append(station(i, [x, 0, z], yaw))
    vents = []
    for i, ((a, ad), (b, bd)) in enumerate(layout.get("vents", [])):
        n = chr(ord("A") + i)
        vents.append(vent(f"vent{n}1", f"vent{n}2", [a[0], 0, a[1]], ad))
        vents.append(vent(f"vent{n}2", f"vent{n}1", [b[0], 0, b[1]], bd))
    if vents:
        children.append({"name": "Vents", "children": vents})
    coins = [coin(i, p) for i, p in enumerate(layout.get("coins", []))]
    if coins:
        children.append({"name": "Coins", "children": coins})
    victims = [victim(i, kind, [x, 0, z], yaw, r, a, zabbo)
               for i, (kind, x, z, yaw, r, a) in enumerate(layout["victims"])]
    children.append({"name": "Victims", "children": victims})
    px, pz = layout.get("spawn", (0, -2))
    children.append({"id": "spawn0", "name": "Player Spawn", "position": [px, 0, pz]})
    children.append({"id": "coinSound", "name": "Coin Sound", "components": [
        {"type": "engine::AudioSource", "fields": {"clip": {"asset": "sounds/coin.wav"}, "playOnAwake": False}}]})
    # The root takes the template's file name (Level01...), as every prefab root does.
    root = {"id": "level",
            "components": [{"type": "engine::NavMeshSurface", "id": "surface",
                            "fields": {"agentRadius": 0.4, "layerMask": ~(1 << PICKUP_LAYER)}},
                           {"type": "Level", "fields": {"coinRewards": layout.get("reward", 15),
                                                        "navMeshSurface": {"ref": "surface"},
                                                        "spawnPoints": [{"ref": "spawn0"}],
                                                        "isZabboLevel": zabbo}}],
            "children": children}
    return {"objects": [root]}


# One entry per level, in play order. Victims: (kind, x, z, yaw, view radius, view angle); "turn"
# stands and turns in place, "work" walks between the stations. Walls: (x, z, length, yaw).
# Vents: ((position, exit direction), (partner position, exit direction)).
FIRST_ROOM_WALLS = [(-3, 4, 10, 0), (4, -5, 8, 0)]
FIRST_ROOM_VENTS = [(((-6, -9), (1, 0)), ((-6, 10), (1, 0))), (((6, -2), (-1, 0)), ((-6, 1), (1, 0)))]
LEVELS = [
    # 1: one crew member turning in the far corner: walk up behind it.
    {"walls": FIRST_ROOM_WALLS, "vents": FIRST_ROOM_VENTS, "reward": 10,
     "victims": [("turn", 3, 8, 180, 4, 60)]},
    # 2: two turners, one on each side of the divider.
    {"walls": FIRST_ROOM_WALLS, "vents": FIRST_ROOM_VENTS, "reward": 15, "coins": [(0, 3)],
     "victims": [("turn", 3, 8, 180, 4, 60), ("turn", 1, -9, 0, 4, 60)]},
    # 3: a worker walking between two stations.
    {"walls": [(0, 3, 8, 0)], "reward": 15, "stations": [(-5, 9, 180), (5, 9, 180)],
     "victims": [("work", 0, 8, 180, 4, 60)]},
    # 4: a turner guarding the middle, a worker behind it.
    {"walls": [(-4, 2, 8, 0), (4, 6, 8, 0)], "reward": 20, "spawn": (-5, -2), "coins": [(5, -6), (-7, 5)],
     "stations": [(-6, 9, 180), (6, 10, 180), (0, 10, 180)],
     "victims": [("turn", 0, -7, 0, 4, 60), ("work", 4, 9, 180, 4, 60)]},
    # 5 (Zabbo): two turners in an open room.
    {"zabbo": True, "reward": 20, "walls": [(0, 0, 6, 90)], "spawn": (0, -6),
     "victims": [("turn", -4, 6, 180, 4.5, 60), ("turn", 4, 6, 180, 4.5, 60)]},
    # 6: three turners; a wall to hide behind.
    {"walls": [(-3, 4, 10, 0), (3, -4, 10, 0)], "reward": 20, "coins": [(-6, -8), (6, 8)],
     "victims": [("turn", 5, 9, 180, 4, 60), ("turn", -5.5, 1, 90, 4, 60), ("turn", 4, -9, 0, 4, 60)]},
    # 7: two workers, three stations.
    {"walls": [(0, 4, 8, 0)], "reward": 25, "stations": [(-6, 9, 180), (6, 9, 180), (0, 10, 180)],
     "victims": [("work", -4, 8, 180, 4, 60), ("work", 4, 8, 180, 4, 60)]},
    # 8: vents take the impostor past a guarded corridor.
    {"walls": [(-2.5, 0, 11, 0), (2.5, 6, 11, 0)], "reward": 25, "spawn": (-4, -9),
     "vents": [(((-6, -6), (1, 0)), ((6, 9), (-1, 0)))], "coins": [(6, 2)],
     "victims": [("turn", 0, 3, 90, 4.5, 70), ("turn", -5, 9, 180, 4, 60)]},
    # 9: a turner guards the door to the workers' room; kill it facing away, then hide from the
    # workers who come through the door to look.
    {"walls": [(-4.75, 3, 6.5, 0), (4.75, 3, 6.5, 0)], "reward": 25, "spawn": (-3, -9), "stations": [(-6, 10, 180), (6, 10, 180), (0, 10, 180)],
     "coins": [(0, -8)], "victims": [("turn", 0, 0, 0, 4, 60), ("work", -3, 9, 180, 4, 60), ("work", 3, 9, 180, 4, 60)]},
    # 10 (Zabbo): three turners around pillars.
    {"zabbo": True, "reward": 30, "walls": [(-4, 0, 3, 0), (4, 0, 3, 0), (0, 6, 3, 90)], "spawn": (-6, -1),
     "victims": [("turn", -4, 6, 180, 4.5, 60), ("turn", 4, 6, 180, 4.5, 60), ("turn", 0, -7, 0, 4.5, 60)]},
    # 11: four turners, vents to cross.
    {"walls": [(-3, 4, 10, 0), (3, -4, 10, 0)], "vents": [(((-7, -10), (1, 0)), ((7, 3), (-1, 0)))], "reward": 30,
     "victims": [("turn", 5, 9, 180, 4.5, 60), ("turn", -5, 8, 180, 4.5, 60), ("turn", -5.5, 1, 90, 4, 60), ("turn", 5, -9, 0, 4, 60)]},
    # 12: three workers on four stations; a turner watches one of the ways round the wall.
    {"walls": [(0, 3, 10, 0)], "reward": 30, "stations": [(-6, 10, 180), (-2, 10, 180), (2, 10, 180), (6, 10, 180)],
     "coins": [(-6, -8), (6, -8)], "victims": [("turn", 6.5, 0, 180, 4, 60), ("work", -4, 8, 180, 4, 60),
                                               ("work", 0, 8, 180, 4, 60), ("work", 4, 8, 180, 4, 60)]},
    # 13: wide room, two turners and two workers.
    {"size": (20, 24), "walls": [(-5, 2, 8, 0), (5, 2, 8, 0)], "reward": 35, "coins": [(0, -4), (-9, 7)],
     "stations": [(-8, 10, 180), (0, 10, 180), (8, 10, 180)],
     "victims": [("turn", -6, -6, 0, 4.5, 60), ("turn", 6, -6, 0, 4.5, 60), ("work", -3, 8, 180, 4, 60), ("work", 3, 8, 180, 4, 60)]},
    # 14: a corridor maze with a vent across it.
    {"walls": [(-2, -4, 12, 0), (2, 4, 12, 0)], "reward": 35, "spawn": (3, -10), "coins": [(-6, 0)],
     "vents": [(((6, -8), (-1, 0)), ((-6, 8), (1, 0)))],
     "victims": [("turn", 0, 0, 90, 5, 70), ("turn", 5, 9, 180, 4.5, 60), ("turn", -5, -9, 0, 4.5, 60)]},
    # 15 (Zabbo): a turner that sweeps the way in, then two workers in station bays whose
    # walls hide the impostor from the one who comes to look.
    {"zabbo": True, "reward": 35, "walls": [(0, 2, 10, 0), (-3, 9.5, 3, 90), (3, 9.5, 3, 90)], "spawn": (6, -10), "stations": [(-6, 10, 180), (0, 10, 180), (6, 10, 180)],
     "victims": [("turn", 0, -6, 90, 4.5, 60), ("work", -3, 8, 180, 4, 60), ("work", 3, 8, 180, 4, 60)]},
    # 16: five victims, coins behind the guards.
    {"size": (20, 26), "walls": [(-4, 0, 10, 0), (4, 6, 10, 0)], "reward": 40,
     "stations": [(-8, 11, 180), (8, 11, 180), (0, 11, 180)], "coins": [(8, -10), (-8, 4), (0, 8)],
     "victims": [("turn", 6, -8, 0, 4.5, 60), ("turn", -6, -8, 0, 4.5, 60), ("turn", -6, 5, 90, 4.5, 60),
                 ("work", -3, 9, 180, 4, 60), ("work", 3, 9, 180, 4, 60)]},
    # 17: the far room is reached through the vents only.
    {"walls": [(0, 0, 16, 0)], "reward": 40,
     "vents": [(((-7, -10), (1, 0)), ((7, 3), (0, 1))), (((7, -10), (-1, 0)), ((-7, 3), (0, 1)))],
     "stations": [(-4, 10, 180), (4, 10, 180), (0, 10, 180)],
     "victims": [("turn", 0, -8, 0, 4.5, 60), ("work", -3, 6, 180, 4, 60), ("work", 3, 6, 180, 4, 60)]},
    # 18: six victims in a wide hall; short walls between the station bays hide the impostor
    # from the workers who come to look at a body.
    {"size": (22, 26), "walls": [(-6, 2, 8, 0), (6, 2, 8, 0), (0, -6, 6, 90), (-6, 9, 3, 90), (6, 9, 3, 90)],
     "reward": 45, "coins": [(0, -11), (-10, 6)],
     "stations": [(-9, 11, 180), (-3, 11, 180), (3, 11, 180), (9, 11, 180)],
     "vents": [(((-9, -10), (1, 0)), ((9, 7), (-1, 0)))],
     "victims": [("turn", -6, -8, 0, 5, 60), ("turn", 6, -8, 0, 5, 60), ("turn", 0, 5, 180, 4.5, 60),
                 ("work", -5, 9, 180, 4, 60), ("work", 0, 9, 180, 4, 60), ("work", 5, 9, 180, 4, 60)]},
    # 19: split rooms joined by vents, tight timing.
    {"walls": [(0, -3, 16, 0), (-4.5, 5, 7, 0), (4.5, 5, 7, 0)], "reward": 50, "spawn": (0, -8), "coins": [(0, -10), (0, 3)],
     "vents": [(((-6, -8), (1, 0)), ((-6, 1), (1, 0))), (((6, 1), (-1, 0)), ((7, 6.5), (0, 1)))],
     "stations": [(-5, 11, 180), (5, 11, 180), (0, 11, 180)],
     "victims": [("turn", 3, 1, 270, 4.5, 70), ("turn", -3, 1, 90, 4.5, 70), ("work", -3, 8, 180, 4, 60), ("work", 3, 8, 180, 4, 60)]},
    # 20: the last one: every trick at once.
    {"size": (22, 28), "walls": [(0, -4, 18, 0), (0, 6, 18, 0), (0, 1, 4, 90)], "reward": 60, "spawn": (-6, -10),
     "vents": [(((-8, -10), (1, 0)), ((-8, 3), (1, 0))), (((8, 3), (-1, 0)), ((9, 8), (-1, 0)))],
     "stations": [(-6, 12, 180), (0, 12, 180), (6, 12, 180), (3, 12, 180)], "coins": [(9, -11), (-9, 11), (4, 1)],
     "victims": [("turn", -4, 1, 90, 4.5, 70), ("turn", 4, 1, 270, 4.5, 70), ("turn", 6, -11, 0, 5, 60),
                 ("work", -4, 9, 180, 4, 60), ("work", 0, 9, 180, 4, 60), ("work", 4, 9, 180, 4, 60)]},
]


def main():
    os.makedirs(os.path.join(OUT, "levels"), exist_ok=True)
    names = []
    for n, layout in enumerate(LEVELS, start=1):
        name = f"levels/Level{n:02d}.prefab.json"
        with open(os.path.join(OUT, name), "w") as f:
            f.write(json.dumps(level_prefab(n, layout), indent=1) + "\n")
        names.append(name)
    with open(os.path.join(OUT, "scenes", "Game.scene.json"), "w") as f:
        f.write(json.dumps(game_scene(names), indent=1) + "\n")


if __name__ == "__main__":
    main()
