#!/usr/bin/env python3
# Writes the first level, content/scenes/Level1.scene.json: walls, floor, stations and vents
# from the level pieces model, the impostor with its joystick, the camera rig and the set dressing.
# Usage: FirstLevel.py [OUTPUT] (default: the repository's content/scenes/Level1.scene.json).
import json
import os
import sys

OUTPUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "scenes", "Level1.scene.json")
PIECES = ["FloorTile", "Wall", "ComputerStation", "Vent", "ViewFan"]
def piece(which, **extra):
    e = {"prefab": "models/LevelPieces.gltf", "overrides": [{"path": p, "active": False} for p in PIECES if p != which]}
    e.update(extra)
    return e
def wall(name, pos, length, yaw=0):
    return {"name": name, "layer": 0, "position": pos, "rotation": [0, yaw, 0], "scale": [length / 2, 1, 1],
            "components": [{"type": "engine::BoxCollider", "fields": {"center": [0, 1.25, 0], "size": [2, 2.5, 0.2]}}],
            "children": [piece("Wall", name="Mesh")]}
def vent(vid, other, pos, exit_dir):
    ex, ez = exit_dir
    yaw = 90 if ex > 0 else (-90 if ex < 0 else (0 if ez > 0 else 180))
    return {"id": vid, "name": "Vent " + vid[-2:], "position": pos,
            "components": [{"type": "engine::BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.5, 0], "size": [0.9, 1.0, 0.9]}},
                           {"type": "Ventilation", "fields": {"destinationVent": {"ref": other},
                                                               "enterFinalPoint": {"ref": vid, "path": "Enter"},
                                                               "exitPoint": {"ref": vid, "path": "Exit"}}}],
            "children": [piece("Vent", name="Mesh"),
                         {"name": "Enter", "position": [0, 0, 0]},
                         {"name": "Exit", "position": [ex * 1.3, 0, ez * 1.3], "rotation": [0, yaw, 0]}]}
W, D = 16, 24
level = {"id": "level", "name": "Level",
         "components": [{"type": "engine::NavMeshSurface", "fields": {"buildOnStart": True, "agentRadius": 0.4}}],
         "children": [
  {"name": "Floor", "layer": 9,
   "components": [{"type": "engine::BoxCollider", "fields": {"center": [0, -0.25, 0], "size": [W, 0.5, D]}}],
   "children": [piece("FloorTile", name="Tiles", scale=[W / 2, 1, D / 2])]},
  wall("Wall North", [0, 0, D / 2], W),
  wall("Wall South", [0, 0, -D / 2], W),
  wall("Wall East", [W / 2, 0, 0], D, 90),
  wall("Wall West", [-W / 2, 0, 0], D, 90),
  wall("Divider A", [-3, 0, 4], 10),
  wall("Divider B", [4, 0, -5], 8),
  {"name": "Station A", "position": [-5, 0, 9], "rotation": [0, 180, 0],
   "components": [{"type": "engine::BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [1.0, 1.2, 0.6]}}],
   "children": [piece("ComputerStation", name="Mesh")]},
  {"name": "Station B", "position": [5, 0, -9],
   "components": [{"type": "engine::BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [1.0, 1.2, 0.6]}}],
   "children": [piece("ComputerStation", name="Mesh")]},
]}
vents = {"name": "Vents", "children": [
  vent("ventA1", "ventA2", [-6, 0, -9], (1, 0)),
  vent("ventA2", "ventA1", [6, 0, 9], (-1, 0)),
  vent("ventB1", "ventB2", [6, 0, -2], (-1, 0)),
  vent("ventB2", "ventB1", [-6, 0, 1], (1, 0)),
]}
player = {"id": "player", "name": "Player", "tag": "Player", "layer": 7, "position": [0, 0, -2],
  "components": [
    {"type": "engine::CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0]}},
    {"type": "engine::Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
    {"type": "engine::NavMeshAgent", "id": "agent", "fields": {"speed": 4, "angularSpeed": 720, "acceleration": 40, "radius": 0.4, "height": 1.6}},
    {"type": "engine::Animator", "id": "animator", "fields": {"controller": {"asset": "controllers/Crew.controller.json"}}},
    {"type": "PlayerController", "fields": {"joystickData": {"asset": "resources/data/JoystickData.asset.json"},
                                            "animator": {"ref": "animator"}, "navMeshAgent": {"ref": "agent"},
                                            "speed": 4, "knife": {"ref": "knife"}}}],
  "children": [
    {"prefab": "models/Crew.gltf", "overrides": [{"path": "Crew/CrewBody", "component": "engine::SkinnedMeshRenderer",
       "fields": {"sharedMaterials": [{"asset": "materials/CrewRed.material.json"}, {"asset": "materials/Visor.material.json"}]}}]},
    {"id": "knife", "name": "Knife", "active": False, "position": [0.35, 0.8, 0.3]}]}
cameras = [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 11, -9], "rotation": [50, 0, 0],
   "components": [{"type": "engine::Camera", "fields": {"fieldOfView": 45, "clearFlags": "SolidColor", "backgroundColor": [0.05, 0.07, 0.12, 1]}},
                  {"type": "engine::CameraBrain", "fields": {"defaultBlendTime": 0.6}},
                  {"type": "WallChecker"},
                  {"type": "engine::AudioListener"}]},
  {"name": "Follow Camera", "components": [
     {"type": "engine::VirtualCamera", "fields": {"priority": 10, "body": "Transposer", "bindingMode": "World",
                                                  "followOffset": [0, 11, -7.5], "aim": "LookAt", "fieldOfView": 45}},
     {"type": "CameraTargetSetter", "fields": {"setFollow": True, "setLookAt": True, "earlySet": True}}]},
  {"name": "Idle Camera", "components": [
     {"type": "engine::VirtualCamera", "fields": {"priority": 5, "body": "OrbitalTransposer", "bindingMode": "World",
                                                  "followOffset": [0, 9, -10], "aim": "LookAt", "fieldOfView": 45}},
     {"type": "CameraTargetSetter", "fields": {"setFollow": True, "setLookAt": True}},
     {"type": "CMOrbitalIdle", "fields": {"_startOnAwake": True}}]},
  {"name": "Sun", "rotation": [55, -35, 0], "components": [{"type": "engine::Light", "fields": {
      "color": [1, 0.96, 0.9, 1], "intensity": 1.1, "ambientColor": [0.32, 0.35, 0.42, 1], "shadows": "Soft", "shadowStrength": 0.6}}]},
]

extra = [{"name": "EventSystem", "components": [{"type": "engine::EventSystem"}]}, {"prefab": "prefabs/Joystick.prefab.json"}]
scene = {"objects": cameras + [level, vents, player] + extra}

def fan_piece(**extra):
    # A drawing on the floor casts no shadow of its own.
    e = piece("ViewFan", **extra)
    e["overrides"].append({"path": "ViewFan", "component": "engine::MeshRenderer", "fields": {"castShadows": False}})
    return e

# --- Set dressing: crew members at work near the start, each with its sight drawn on the floor, and
# the puff the impostor arrives in. (Victims with real sight replace them when they come.)
def crewmate(name, colour, pos, yaw, controller):
    return {"name": name, "position": pos, "rotation": [0, yaw, 0],
            "components": [{"type": "engine::Animator", "fields": {"controller": {"asset": controller}}}],
            "children": [
                {"prefab": "models/Crew.gltf", "overrides": [{"path": "Crew/CrewBody", "component": "engine::SkinnedMeshRenderer",
                    "fields": {"sharedMaterials": [{"asset": f"materials/Crew{colour}.material.json"}, {"asset": "materials/Visor.material.json"}]}}]},
                fan_piece(name="Sight", position=[0, 0, 0.3], scale=[3, 1, 3])]}

crew = {"name": "Crew", "children": [
    crewmate("Blue", "Blue", [-2.6, 0, 1.2], 150, "showcase/CrewWorking.controller.json"),
    crewmate("Green", "Green", [2.8, 0, 2.2], 200, "controllers/Crew.controller.json"),
    crewmate("Yellow", "Yellow", [0.9, 0, 2.6], 200, "showcase/CrewWalking.controller.json")]}
arrival = {"name": "Arrival", "position": [0, 0.6, -2], "components": [{"type": "engine::ParticleSystem", "fields": {
      "duration": 2, "looping": False, "startLifetime": 1.2, "startSpeed": 2.5, "startSize": 0.12,
      "startColor": [1, 0.4, 0.2, 1], "gravityModifier": 0.5, "simulationSpace": "World", "maxParticles": 100,
      "rateOverTime": 0, "bursts": [{"time": 0.05, "count": 70}], "shape": "Sphere", "shapeRadius": 0.3,
      "colorOverLifetime": True, "colorOverLifetimeStart": [1, 0.9, 0.3, 1], "colorOverLifetimeEnd": [1, 0.2, 0.1, 0],
      "material": {"asset": "materials/Particle.material.json"}}}]}
scene["objects"] += [crew, arrival]
open(OUTPUT, "w").write(json.dumps(scene, indent=2) + "\n")
