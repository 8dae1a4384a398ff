#!/usr/bin/env python3
# The content of the victim slicer, and what a crew member needs to be cut:
#   models/BloodDecal.gltf        a flat splat of blood, about 0.36 units across, facing +y
#   materials/Flesh.material.json the colour of cut faces (the slicing kit's cap material)
#   prefabs/Blood.prefab.json     the blood template: a splash of droplets and the splat, its +y
#                                 turned onto a cut face's normal
# and, for the crew member prefabs (tools/victims/VictimPrefabs.py), the knife with its three
# cut-point markers, the VictimSlicer, and the ragdoll on the crew model's bones.
# Usage: SlicingContent.py [CONTENT_DIR] (default: the repository's content/ folder).
import base64
import json
import math
import os
import struct
import sys

DEAD_LAYER = 10


def asset(path):
    return {"asset": path}


def ref(i, path=None, component=None):
    r = {"ref": i}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


# ---- Blood ------------------------------------------------------------------------------------

def splat_outline(points=28, radius=0.18):
    """An irregular rim: a few lobes so the splat does not read as a disc. Fixed, not random, so
    the file is the same on every run."""
    rim = []
    for i in range(points):
        a = 2 * math.pi * i / points
        r = radius * (0.78 + 0.14 * math.sin(3 * a + 0.4) + 0.08 * math.sin(7 * a + 1.3)
                      + (0.22 if i % 9 == 4 else 0.0))
        rim.append((r * math.cos(a), r * math.sin(a)))
    return rim


def blood_decal_gltf():
    rim = splat_outline()
    # Top face (a fan around the centre) and bottom face, 4 mm apart, so it shows from both sides.
    positions, normals, indices = [], [], []
    for y, ny in ((0.002, 1.0), (-0.002, -1.0)):
        base = len(positions)
        positions.append((0.0, y, 0.0))
        normals.append((0.0, ny, 0.0))
        for x, z in rim:
            positions.append((x, y, z))
            normals.append((0.0, ny, 0.0))
        n = len(rim)
        for i in range(n):
            a, b = base + 1 + i, base + 1 + (i + 1) % n
            # glTF winds front faces counter-clockwise seen from the front.
            indices += [base, b, a] if ny > 0 else [base, a, b]
    pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
    nrm_bytes = b"".join(struct.pack("<3f", *p) for p in normals)
    idx_bytes = b"".join(struct.pack("<H", i) for i in indices)
    while len(idx_bytes) % 4:
        idx_bytes += b"\0"
    data = pos_bytes + nrm_bytes + idx_bytes
    xs = [p[0] for p in positions]
    ys = [p[1] for p in positions]
    zs = [p[2] for p in positions]
    return {
        "asset": {"version": "2.0", "generator": "tools/effects/SlicingContent.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Splat", "mesh": 0}],
        "meshes": [{"name": "Splat", "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
        "materials": [{"name": "Blood", "pbrMetallicRoughness": {
            "baseColorFactor": [0.5, 0.02, 0.03, 1.0], "metallicFactor": 0.0, "roughnessFactor": 0.4}}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes), "byteLength": len(nrm_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes) + len(nrm_bytes),
             "byteLength": len(indices) * 2, "target": 34963}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3",
             "min": [min(xs), min(ys), min(zs)], "max": [max(xs), max(ys), max(zs)]},
            {"bufferView": 1, "componentType": 5126, "count": len(normals), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }


def flesh_material():
    return {"shader": "Standard", "colors": {"_Color": [0.78, 0.16, 0.2, 1]}}


def blood_prefab():
    splash = {"type": "engine::ParticleSystem", "fields": {
        "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": 0.7,
        "startSpeed": 2.4, "startSize": 0.09, "startColor": [0.72, 0.02, 0.04, 1],
        "gravityModifier": 1.0, "simulationSpace": "World", "maxParticles": 36, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 36}], "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.12,
        "colorOverLifetime": True, "colorOverLifetimeStart": [1, 1, 1, 1],
        "colorOverLifetimeEnd": [0.6, 0.6, 0.6, 0],
        "material": asset("materials/Particle.material.json")}}
    return {"objects": [{
        "name": "Blood",
        "children": [
            # The splat lies on the cut face, a hair above it so it never fights with the cap.
            {"prefab": "models/BloodDecal.gltf", "name": "Splat", "position": [0, 0.004, 0]},
            # Droplets thrown out of the face: the cone's axis (+z) turned onto +y.
            {"name": "Splash", "rotation": [-90, 0, 0], "components": [splash]},
        ]}]}


# ---- The crew member's knife, slicer and ragdoll ---------------------------------------------

# The cut: a plane through the trunk at 0.75 units, tilted down towards the character's right
# (-x in the engine), so that it always crosses the body below both shoulders and above the hips.
CUT_POINTS = [[0, 0.75, 0], [0, 0.75, 1], [1, 0.6, 0]]


def knife_markers():
    return [{"name": "CutPoint%d" % i, "id": "cutPoint%d" % i, "position": p}
            for i, p in enumerate(CUT_POINTS)]


def slicer_components():
    """The knife and the slicer on the crew member's root (after its Victim)."""
    return [
        {"type": "engine::KnifeSliceableAsync", "fields": {
            "cutPoints": [ref("cutPoint%d" % i) for i in range(len(CUT_POINTS))]}},
        {"type": "VictimSlicer", "fields": {
            "capMaterial": asset("materials/Flesh.material.json"),
            "_maxSliceCount": 3,
            "_bloodPrefub": asset("prefabs/Blood.prefab.json"),
            "_prefubDirection": [0, 1, 0],
            "_convertToRagdoll": True,
            "_alignPrefSize": False,
            "delayBetweenSlices": 1}},
    ]


# Bodies on the model's bones (paths inside the crew model instance), their shapes in the bone's
# space (the rest pose has no rotations), masses, and the body each one hangs from. While alive
# the bodies are kinematic and their colliders off, so they follow the animation and touch nothing.
RAGDOLL = [
    # bone path, id, shape, mass, parent id
    ("Crew/Hips", "rdHips", {"type": "engine::BoxCollider", "fields": {
        "center": [0, -0.02, 0], "size": [0.62, 0.4, 0.56]}}, 3.0, None),
    # The chest and head: a box rather than a capsule, so the fallen piece lies still.
    ("Crew/Hips/Spine", "rdSpine", {"type": "engine::BoxCollider", "fields": {
        "center": [0, 0.34, 0], "size": [0.6, 0.84, 0.56]}}, 3.0, "rdHips"),
    ("Crew/Hips/Spine/UpperArm.L", "rdArmL", {"type": "engine::CapsuleCollider", "fields": {
        "center": [0, -0.21, 0], "radius": 0.075, "height": 0.46, "direction": 1}}, 0.5, "rdSpine"),
    ("Crew/Hips/Spine/UpperArm.R", "rdArmR", {"type": "engine::CapsuleCollider", "fields": {
        "center": [0, -0.21, 0], "radius": 0.075, "height": 0.46, "direction": 1}}, 0.5, "rdSpine"),
    ("Crew/Hips/UpperLeg.L", "rdLegL", {"type": "engine::CapsuleCollider", "fields": {
        "center": [0, -0.25, 0], "radius": 0.12, "height": 0.46, "direction": 1}}, 1.0, "rdHips"),
    ("Crew/Hips/UpperLeg.R", "rdLegR", {"type": "engine::CapsuleCollider", "fields": {
        "center": [0, -0.25, 0], "radius": 0.12, "height": 0.46, "direction": 1}}, 1.0, "rdHips"),
]


def ragdoll_overrides():
    """Overrides for the crew model instance: the ragdoll's bodies, colliders and joints, on the
    dead layer (their colliders are off until death, so only dead pieces are ever found there)."""
    out = []
    for path, rid, shape, mass, parent in RAGDOLL:
        collider = dict(shape, enabled=False)
        components = [collider, {"type": "engine::Rigidbody", "id": rid, "fields": {
            "mass": mass, "isKinematic": True, "useGravity": False, "angularDrag": 3.0, "drag": 0.3}}]
        if parent:
            components.append({"type": "engine::CharacterJoint", "fields": {
                "connectedBody": ref(parent), "anchor": [0, 0, 0], "axis": [1, 0, 0],
                "swingAxis": [0, 0, 1], "lowTwistLimit": -30, "highTwistLimit": 40,
                "swing1Limit": 35, "swing2Limit": 30}})
        out.append({"path": path, "layer": DEAD_LAYER, "components": components})
    return out


def write(out, rel, doc):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(out, "models/BloodDecal.gltf", blood_decal_gltf())
    write(out, "materials/Flesh.material.json", flesh_material())
    write(out, "prefabs/Blood.prefab.json", blood_prefab())


if __name__ == "__main__":
    main()
