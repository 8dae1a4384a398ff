#!/usr/bin/env python3
# Writes the victims' reusable content into content/:
#   prefabs/Victim.prefab.json          a task-doing crew member (normal style)
#   prefabs/VictimTurning.prefab.json   a crew member that turns on the spot
#   prefabs/ComputerTask.prefab.json    a task station: desk and monitor, its standing point, smoke
#   prefabs/TaskProgression.prefab.json the progress bar floating over a working victim
#   prefabs/SwordHit.prefab.json, prefabs/SwordSlashRed.prefab.json   the pooled kill effects
#   prefabs/Pools.prefab.json           the world pool and the UI pool, filled with the above
#   prefabs/KillPanel.prefab.json       the HUD's row of victim icons with their crosses
#   materials/ViewCone*.material.json, materials/Station*.material.json
# Usage: VictimPrefabs.py [CONTENT_DIR] (default: the repository's content/ folder).
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "effects"))
import SlicingContent  # noqa: E402  (the knife, the slicer and the ragdoll of a crew member)
from SlicingContent import asset, ref  # noqa: E402  (the content files' reference forms)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

EVENTS = "resources/events/"
PLAYER_LAYER, LIVING_LAYER, DEAD_LAYER, WALL_LAYER = 7, 8, 10, 0
KILL_PANEL_ICONS = 8

# The cone's three looks: calm blue while searching, amber once a body was seen, red once the
# player was seen. Translucent so the floor shows through; stronger as the alarm rises.
CONE_LOOKS = {
    "ViewConeSearch": [0.25, 0.6, 1.0, 0.42],
    "ViewConeSuspicious": [1.0, 0.6, 0.0, 0.55],
    "ViewConeDetected": [1.0, 0.08, 0.05, 0.65],
}


def burst(colour, count, speed, size, lifetime, shape="Hemisphere", angle=25, radius=0.15,
          gravity=0.0, fade_to=None, play_on_awake=False, stop_action="None"):
    """A one-shot particle burst (the alerts and the kill effects)."""
    fields = {"duration": lifetime, "looping": False, "playOnAwake": play_on_awake,
              "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
              "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": count,
              "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "shape": shape,
              "shapeAngle": angle, "shapeRadius": radius, "stopAction": stop_action,
              "material": asset("materials/Particle.material.json")}
    if fade_to:
        fields.update({"colorOverLifetime": True, "colorOverLifetimeStart": [1, 1, 1, 1],
                       "colorOverLifetimeEnd": fade_to})
    return {"type": "engine::ParticleSystem", "fields": fields}


def alert(name, colour, height=2.1):
    # Pointing up (local +z turned to world +y): a small fountain over the head.
    return {"name": name, "position": [0, height, 0], "rotation": [-90, 0, 0],
            "components": [burst(colour, 24, 2.2, 0.22, 0.9, angle=18, gravity=0.35,
                                 fade_to=[1, 1, 1, 0])]}


def crew_model():
    return {"prefab": "models/Crew.gltf", "id": "model", "overrides": [
        {"path": "Crew/CrewBody", "component": "engine::SkinnedMeshRenderer", "fields": {
            "sharedMaterials": [asset("materials/CrewBlue.material.json"),
                                asset("materials/Visor.material.json")]}}]
        + SlicingContent.ragdoll_overrides()}


def field_of_view(radius, angle):
    return {"name": "FieldOfView", "id": "fovObject", "position": [0, 0.06, 0], "components": [
        {"type": "engine::MeshFilter", "id": "coneFilter"},
        {"type": "engine::MeshRenderer", "id": "coneRenderer", "fields": {
            "sharedMaterials": [asset("materials/ViewConeSearch.material.json")],
            "castShadows": False, "receiveShadows": False}},
        {"type": "FieldOfView", "fields": {
            "viewRadius": radius, "viewAngle": angle,
            "targetMask": (1 << PLAYER_LAYER) | (1 << DEAD_LAYER), "obstacleMask": 1 << WALL_LAYER,
            "searchMaterial": asset("materials/ViewConeSearch.material.json"),
            "suspectfulMaterial": asset("materials/ViewConeSuspicious.material.json"),
            "detectedMaterial": asset("materials/ViewConeDetected.material.json"),
            "victim": ref("victim", component="Victim"),
            "neckTransform": ref("model", path="Crew/Hips/Spine/Neck"),
            "meshResolution": 0.5, "edgeResolveIterations": 4, "edgeDstThreshold": 0.5,
            "viewMeshRenderer": ref("coneRenderer"), "viewMeshFilter": ref("coneFilter")}}]}


def victim(behaviour, behaviour_fields, radius, angle):
    return {"objects": [{
        "id": "victim", "name": "Victim", "layer": LIVING_LAYER,
        "components": [
            {"type": "engine::CapsuleCollider", "id": "killTrigger", "fields": {
                "isTrigger": True, "radius": 0.45, "height": 1.6, "center": [0, 0.8, 0]}},
            {"type": "engine::NavMeshAgent", "fields": {
                "speed": 2.2, "angularSpeed": 540, "acceleration": 16, "radius": 0.4, "height": 1.6}},
            {"type": "engine::Animator", "fields": {"controller": asset("controllers/Crew.controller.json")}},
            {"type": behaviour, "fields": behaviour_fields},
            {"type": "Victim", "fields": {
                "meshRenderer": ref("model", path="Crew/CrewBody", component="engine::SkinnedMeshRenderer"),
                "triggerCollider": ref("killTrigger"),
                "playerLoseEvent": asset(EVENTS + "OnPlayerDied.asset.json"),
                "onEnemyKilled": asset(EVENTS + "OnEnemyKilled.asset.json"),
                "isZabboCharacter": False}}] + SlicingContent.slicer_components(),
        "children": [
            crew_model(),
            field_of_view(radius, angle),
            alert("AlertExclamation", [1.0, 0.15, 0.1, 1]),
            alert("AlertWTF", [1.0, 0.85, 0.1, 1]),
            alert("AlertQuestion", [0.85, 0.95, 1.0, 1]),
        ] + SlicingContent.knife_markers()}]}


def computer_task():
    pieces = ["FloorTile", "Wall", "Vent", "ViewFan"]
    model = {"prefab": "models/LevelPieces.gltf", "name": "Model",
             "overrides": [{"path": p, "active": False} for p in pieces] + [
                 {"path": "ComputerStation", "component": "engine::MeshRenderer", "fields": {
                     "sharedMaterials": [asset("materials/StationCasing.material.json"),
                                         asset("materials/StationScreen.material.json")]}}]}
    smoke = {"name": "Damaged", "id": "damaged", "position": [0, 1.35, -0.2], "rotation": [-90, 0, 0],
             "components": [{"type": "engine::ParticleSystem", "fields": {
                 "duration": 1, "looping": True, "playOnAwake": False, "startLifetime": 1.2,
                 "startSpeed": 0.8, "startSize": 0.22, "startColor": [0.35, 0.35, 0.38, 0.8],
                 "simulationSpace": "World", "maxParticles": 40, "rateOverTime": 14,
                 "shape": "Cone", "shapeAngle": 15, "shapeRadius": 0.12,
                 "colorOverLifetime": True, "colorOverLifetimeStart": [1, 1, 1, 1],
                 "colorOverLifetimeEnd": [1, 1, 1, 0],
                 "material": asset("materials/Particle.material.json")}}]}
    # The worker stands 1 unit in front of the screen (local +z), facing it.
    return {"objects": [{
        "id": "station", "name": "ComputerTask", "layer": WALL_LAYER,
        "components": [
            {"type": "engine::BoxCollider", "fields": {"center": [0, 0.65, -0.05], "size": [1.0, 1.3, 0.6]}},
            {"type": "ComputerTask", "fields": {
                "duration": 3, "damagedParticles": ref("damaged"), "activeColor": [0.25, 1.0, 0.55, 1]}}],
        "children": [model, {"name": "TaskPosition", "position": [0, 0, 1.0]}, smoke]}]}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def image(sprite, colour, sliced=False, cid=None):
    c = {"type": "engine::Image", "fields": {"sprite": asset(sprite), "color": colour,
                                             "type": "Sliced" if sliced else "Simple",
                                             "raycastTarget": False}}
    if cid:
        c["id"] = cid
    return c


def task_progression():
    # A world-space canvas of its own, 2.2 x 0.36 units, turned to face the game's camera (which
    # looks down at 50 degrees).
    return {"objects": [{
        "name": "TaskProgression", "rotation": [50, 0, 0], "scale": [0.01, 0.01, 0.01],
        "components": [rect((0.5, 0.5), (0.5, 0.5), size=(220, 36)),
                       {"type": "engine::Canvas", "fields": {"renderMode": "WorldSpace"}},
                       {"type": "TaskProgressionSlider", "fields": {"slider": ref("slider")}}],
        "children": [{
            "name": "Slider", "components": [
                rect((0, 0), (1, 1)),
                {"type": "engine::Slider", "id": "slider", "fields": {
                    "interactable": False, "fillRect": ref("fill"), "minValue": 0, "maxValue": 1,
                    "value": 0, "direction": "LeftToRight"}}],
            "children": [
                {"name": "Background", "components": [
                    rect((0, 0), (1, 1)), image("ui/panel_rounded.sprite.json", [0.08, 0.1, 0.16, 0.85], True)]},
                {"name": "Fill Area", "components": [rect((0, 0), (1, 1), size=(-8, -8))], "children": [
                    {"name": "Fill", "id": "fillObject", "components": [
                        dict(rect((0, 0), (0, 1)), id="fill"),
                        image("ui/panel_rounded.sprite.json", [0.3, 0.95, 0.5, 1], True)]}]}]}]}]}


def sword_hit():
    # Sparks bursting from the stab, handed back to the pool when the last one fades.
    return {"objects": [{"name": "SwordHit", "components": [
        burst([1.0, 0.95, 0.7, 1], 40, 4.5, 0.12, 0.45, shape="Sphere", radius=0.1, gravity=0.8,
              fade_to=[1, 0.3, 0.1, 0], play_on_awake=True, stop_action="Disable")]}]}


def sword_slash_red():
    # A red fan of streaks where the knife passes.
    return {"objects": [{"name": "SwordSlashRed", "components": [
        burst([0.95, 0.1, 0.12, 1], 30, 3.0, 0.16, 0.35, shape="Cone", angle=55, radius=0.05,
              fade_to=[0.5, 0, 0, 0], play_on_awake=True, stop_action="Disable")]}]}


def pools():
    return {"objects": [{
        "name": "Pools",
        "components": [{"type": "Pool", "fields": {"itemsToPool": [
            {"objectToPool": asset("prefabs/SwordSlashRed.prefab.json"), "amountToPool": 3, "shouldExpand": True},
            {"objectToPool": asset("prefabs/SwordHit.prefab.json"), "amountToPool": 3, "shouldExpand": True}]}}],
        "children": [{"name": "UIPool", "components": [{"type": "UIPool", "fields": {"itemsToPool": [
            {"objectToPool": asset("prefabs/TaskProgression.prefab.json"), "amountToPool": 6,
             "shouldExpand": True}]}}]}]}]}


def kill_panel():
    icons, crosses, children = [], [], []
    size, gap = 96, 14
    width = KILL_PANEL_ICONS * size + (KILL_PANEL_ICONS - 1) * gap
    for i in range(KILL_PANEL_ICONS):
        x = -width / 2 + size / 2 + i * (size + gap)
        icons.append(ref(f"icon{i}", component="engine::Image"))
        crosses.append(ref(f"cross{i}"))
        # Icons not taken by a victim stay faint: an empty place in the row.
        children.append({"name": f"Icon {i}", "id": f"icon{i}", "components": [
            rect((0.5, 1), (0.5, 1), pos=(x, -250), size=(size, size)),
            image("ui/crew_white.sprite.json", [1, 1, 1, 0.22])],
            "children": [{"name": "Cross", "id": f"cross{i}", "active": False, "components": [
                rect((0, 0), (1, 1), size=(-8, -8)), image("ui/red_cross.sprite.json", [1, 1, 1, 1])]}]})
    return {"objects": [{
        "name": "KillPanel",
        "components": [
            {"type": "engine::RectTransform"},
            {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 4}},
            {"type": "engine::CanvasScaler", "fields": {
                "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}},
            {"type": "KillPanel", "fields": {"killIcons": icons, "redCrosses": crosses}}],
        "children": children}]}


def materials():
    # The cones lie flat on the floor: as decals, all cones of one look are drawn at once.
    out = {f"materials/{name}.material.json": {
        "shader": "Unlit", "renderQueue": "Decal", "cull": "Off", "colors": {"_Color": colour}}
        for name, colour in CONE_LOOKS.items()}
    out["materials/StationCasing.material.json"] = {
        "shader": "Standard", "colors": {"_Color": [0.33, 0.36, 0.41, 1]}, "floats": {"_Glossiness": 0.5}}
    # The screen glows in its own colour property, which the station fades while worked at.
    out["materials/StationScreen.material.json"] = {
        "shader": "Screen", "colors": {"Color_F689E8B9": [0.12, 0.22, 0.42, 1]}}
    return out


def main():
    files = {
        "prefabs/Victim.prefab.json": victim("DoTasksBehaviour", {}, 5, 70),
        "prefabs/VictimTurning.prefab.json": victim("RotateOnSelfBehaviour", {"timeToRotate": 1.5}, 5, 70),
        "prefabs/ComputerTask.prefab.json": computer_task(),
        "prefabs/TaskProgression.prefab.json": task_progression(),
        "prefabs/SwordHit.prefab.json": sword_hit(),
        "prefabs/SwordSlashRed.prefab.json": sword_slash_red(),
        "prefabs/Pools.prefab.json": pools(),
        "prefabs/KillPanel.prefab.json": kill_panel(),
    }
    files.update(materials())
    for name, doc in files.items():
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
