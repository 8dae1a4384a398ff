#!/usr/bin/env python3
# Writes content/scenes/VictimsTest.scene.json: the game's scene (managers, impostor, camera rig,
# HUD, pools, kill panel) playing one test level in which the victims can be watched at work.
#
# The level: two workers sharing three stations along the north wall; a crew member found dead
# in the south-east corner at the start (a Zabbo-style victim the scene kills one frame in, once
# the level is initialised), far enough from the workers (over 13 units) that they do not hear it,
# next to a turning victim that sees the body; and a turning victim west of the impostor's spawn
# whose cone the impostor can walk into. The camera looks down on the whole room.
# Usage: VictimsTestScene.py [CONTENT_DIR] (default: the repository's content/ folder).
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
from GameScene import game_scene  # noqa: E402
from Levels import COLOURS, dead_body, level_prefab, zabbo_fields  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")

# Victims: (kind, x, z, yaw, view radius, view angle), numbered in this order.
BODY = 3  # the victim found dead
LEVEL = {
    "size": (12, 22), "reward": 15, "spawn": (0, 1.5),
    "walls": [(-3, 2.5, 5, 0)],
    "stations": [(-3.5, 9, 180), (0, 9, 180), (3.5, 9, 180)],
    "victims": [("work", -2, 7, 180, 4, 60), ("work", 2, 7, 180, 4, 60),
                ("turn", 2.5, -4.2, 156, 4.5, 70), ("turn", 3.5, -6.5, 0, 4, 60),
                ("turn", -4, -3.5, 0, 4, 60)],
}


def find(objects, pred):
    for o in objects:
        if pred(o):
            return o
        hit = find(o.get("children", []), pred)
        if hit:
            return hit
    return None


def ids(objects):
    out = set()
    for o in objects:
        if "id" in o:
            out.add(o["id"])
        for c in o.get("components", []):
            if "id" in c:
                out.add(c["id"])
        out |= ids(o.get("children", []))
    return out


def test_level():
    level = level_prefab(0, LEVEL)["objects"][0]
    level["name"] = "Victims Test Level"
    body = find([level], lambda o: o.get("id") == f"victim{BODY}")
    # The body lies in its dead pose from the first frame on, in the Zabbo style (not cut).
    vid = body["id"]
    for o in body["overrides"]:
        if o.get("component") == "Victim":
            o["fields"].update(zabbo_fields(vid))
    body["children"].append(dead_body(COLOURS[BODY % len(COLOURS)]))
    return level


def scene():
    doc = game_scene([])
    objects = doc["objects"]
    level = test_level()
    clash = ids([level]) & ids(objects)
    if clash:
        raise SystemExit(f"ids used by both the scene and the test level: {sorted(clash)}")
    manager = find(objects, lambda o: o.get("id") == "game")
    for c in manager["components"]:
        if c["type"] == "LevelManager":
            c["fields"]["testLevel"] = {"ref": "level", "component": "Level"}
        if c["type"] == "GameManager":
            c["fields"]["_oneFrameLater"].append(
                {"target": {"ref": f"victim{BODY}", "component": "Victim"}, "method": "Kill", "argument": -1})
    # An overview of the whole room instead of the close follow.
    follow = find(objects, lambda o: o.get("name") == "Follow Camera")
    for c in follow["components"]:
        if c["type"] == "engine::VirtualCamera":
            c["fields"].update({"followOffset": [0, 21, -10], "fieldOfView": 55})
    objects.insert(objects.index(manager) + 1, level)
    return doc


def main():
    text = json.dumps(scene(), indent=1) + "\n"  # before opening: a failed check keeps the old file
    with open(os.path.join(OUT, "scenes", "VictimsTest.scene.json"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
