# Building blocks shared by the level generators: walls, floors, vents and stations from the level
# pieces model, as scene-document entries.
PIECES = ["FloorTile", "Wall", "ComputerStation", "Vent", "ViewFan"]


def piece(which, **extra):
    """The level pieces model with only `which` left active."""
    e = {"prefab": "models/LevelPieces.gltf",
         "overrides": [{"path": p, "active": False} for p in PIECES if p != which]}
    e.update(extra)
    return e


def box(center, size, trigger=False):
    fields = {"center": center, "size": size}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "engine::BoxCollider", "fields": fields}


def wall(name, pos, length, yaw=0):
    # Layer 0: the camera fades walls between it and the player.
    return {"name": name, "layer": 0, "position": pos, "rotation": [0, yaw, 0],
            "scale": [length / 2, 1, 1],
            "components": [box([0, 1.25, 0], [2, 2.5, 0.2])],
            "children": [piece("Wall", name="Mesh")]}


def floor(w, d):
    # A dark floor under light walls: the two read apart at a glance on a small screen.
    tiles = piece("FloorTile", name="Tiles", scale=[w / 2, 1, d / 2])
    tiles["overrides"].append({"path": "FloorTile", "component": "engine::MeshRenderer",
                               "fields": {"sharedMaterials": [{"asset": "materials/Floor.material.json"}]}})
    return {"name": "Floor", "layer": 9, "components": [box([0, -0.25, 0], [w, 0.5, d])],
            "children": [tiles]}


def outer_walls(w, d):
    return [wall("Wall North", [0, 0, d / 2], w), wall("Wall South", [0, 0, -d / 2], w),
            wall("Wall East", [w / 2, 0, 0], d, 90), wall("Wall West", [-w / 2, 0, 0], d, 90)]


def door_tween(vid):
    # The door swings up on its hinge to open (played forward) and back down to close; the jump's
    # clang sounds as it comes fully open.
    return {"type": "engine::Tween", "id": vid + "Door",
            "fields": {"target": {"ref": vid, "path": "Mesh/Vent/VentDoor"}, "property": "LocalRotation",
                       "endValue": [-110, 0, 0], "duration": 0.25, "autoPlay": False,
                       "onComplete": [{"target": {"ref": vid + "Sound"}, "method": "Play"}]}}


def vent(vid, other, pos, exit_dir):
    ex, ez = exit_dir
    yaw = 90 if ex > 0 else (-90 if ex < 0 else (0 if ez > 0 else 180))
    return {"id": vid, "name": "Vent " + vid[-2:], "position": pos,
            "components": [box([0, 0.5, 0], [0.9, 1.0, 0.9], trigger=True),
                           door_tween(vid),
                           {"type": "engine::AudioSource", "id": vid + "Sound",
                            "fields": {"clip": {"asset": "sounds/vent_jump.wav"}, "playOnAwake": False}},
                           {"type": "Ventilation", "fields": {
                               "destinationVent": {"ref": other},
                               "enterFinalPoint": {"ref": vid, "path": "Enter"},
                               "exitPoint": {"ref": vid, "path": "Exit"},
                               "openDoorAnimation": {"ref": vid + "Door"}}}],
            "children": [piece("Vent", name="Mesh"),
                         {"name": "Enter", "position": [0, 0, 0]},
                         {"name": "Exit", "position": [ex * 1.3, 0, ez * 1.3], "rotation": [0, yaw, 0]}]}
