# Scene 0, the game: managers, the impostor in both styles, the camera rig, the HUD and its end
# panels, the end-of-level props, the sounds and the event wiring. Used by Levels.py.
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
# The world and UI pools and the kill panel, made with the victims.
POOL_PREFABS = ["prefabs/Pools.prefab.json", "prefabs/KillPanel.prefab.json"]
EVENTS = "resources/events/"
DATA = "resources/data/"
LISTENER = "OrvoGames::Internal::DataBank::ScriptableEventListener"


def listener(name, event, calls):
    return {"name": name, "components": [{"type": LISTENER, "fields": {
        "m_event": {"asset": EVENTS + event + ".asset.json"},
        "OnInvoked": [dict(target=t, method=m, **({"argument": a} if a is not None else {})) for t, m, a in calls]}}]}


def ref(i, component=None):
    r = {"ref": i}
    if component:
        r["component"] = component
    return r


def player(pid, name, zabbo):
    knife = {"id": pid + "Knife", "name": "Knife", "active": False, "position": [0.35, 0.8, 0.3],
             "children": [{"prefab": "models/Props.gltf", "name": "Mesh",
                           "overrides": [{"path": p, "active": False} for p in ("Cage", "Coin")]}]}
    comps = [
        {"type": "engine::CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0]}},
        # A solid core inside the trigger: coins report their pick-up as a collision with it.
        {"type": "engine::CapsuleCollider", "fields": {"radius": 0.25, "height": 1.2, "center": [0, 0.8, 0]}},
        {"type": "engine::Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "engine::NavMeshAgent", "id": pid + "Agent", "fields": {"speed": 4, "angularSpeed": 720, "acceleration": 40, "radius": 0.4, "height": 1.6}},
        {"type": "engine::Animator", "id": pid + "Animator", "fields": {"controller": {"asset": "controllers/Crew.controller.json"}}},
        {"type": "engine::AudioSource", "fields": {"clip": {"asset": "sounds/stab.wav"}, "playOnAwake": False}},
        {"type": "PlayerController", "fields": {
            "joystickData": {"asset": DATA + "JoystickData.asset.json"}, "animator": ref(pid + "Animator"),
            "navMeshAgent": ref(pid + "Agent"), "speed": 4, "knife": ref(pid + "Knife"), "isZabboCharacter": zabbo,
            "daggerAnimation": [ref(pid + "Swing")] if zabbo else []}}]
    if zabbo:
        # The dagger's swing: a quick chop down and back up.
        knife["components"] = [{"type": "engine::Tween", "id": pid + "Swing", "fields": {
            "property": "LocalRotation", "endValue": [100, 0, 0], "duration": 0.1, "loops": 2,
            "loopType": "Yoyo", "autoPlay": False}}]
    body = {"prefab": "models/Crew.gltf", "overrides": [{"path": "Crew/CrewBody", "component": "engine::SkinnedMeshRenderer",
            "fields": {"sharedMaterials": [{"asset": "materials/CrewRed.material.json"}, {"asset": "materials/Visor.material.json"}]}}]}
    # Inactive until the level manager places it.
    return {"id": pid, "name": name, "tag": "Player", "layer": 7, "active": False, "position": [0, 0, -2],
            "components": comps, "children": [body, knife]}


def cameras():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 11, -9], "rotation": [50, 0, 0],
         "components": [{"type": "engine::Camera", "fields": {"fieldOfView": 45, "clearFlags": "SolidColor", "backgroundColor": [0.05, 0.07, 0.12, 1]}},
                        {"type": "engine::CameraBrain", "fields": {"defaultBlendTime": 0.6}},
                        {"type": "engine::AudioListener"},
                        {"type": "WallChecker"}]},
        # The follow camera keeps a fixed downward look instead of centring the impostor: the impostor
        # sits a little below the middle of the screen, so more of the level ahead shows above it
        # and less of the floor behind it hides under the joystick.
        {"name": "Follow Camera", "rotation": [58, 0, 0], "components": [
            {"type": "engine::VirtualCamera", "fields": {"priority": 10, "body": "Transposer", "bindingMode": "World",
                                                         "followOffset": [0, 17, -8], "aim": "None", "fieldOfView": 50}},
            {"type": "CameraTargetSetter", "fields": {"setFollow": True, "setLookAt": True, "earlySet": True}}]},
        {"name": "Idle Camera", "components": [
            {"type": "engine::VirtualCamera", "fields": {"priority": 5, "body": "OrbitalTransposer", "bindingMode": "World",
                                                         "followOffset": [0, 9, -10], "aim": "LookAt", "fieldOfView": 45}},
            {"type": "CameraTargetSetter", "fields": {"setFollow": True, "setLookAt": True}},
            {"type": "CMOrbitalIdle", "fields": {"_startOnAwake": True}}]},
        {"name": "Sun", "rotation": [55, -35, 0], "components": [{"type": "engine::Light", "fields": {
            "color": [1, 0.96, 0.9, 1], "intensity": 1.1, "ambientColor": [0.32, 0.35, 0.42, 1], "shadows": "Soft", "shadowStrength": 0.6}}]},
    ]


def burst(colour_a, colour_b, count, speed, size, shape="Sphere", radius=0.5, gravity=0.6, lifetime=2.0):
    return {"type": "engine::ParticleSystem", "fields": {
        "duration": 2, "looping": False, "playOnAwake": False, "startLifetime": lifetime, "startSpeed": speed,
        "startSize": size, "startColor": colour_a, "gravityModifier": gravity, "simulationSpace": "World",
        "maxParticles": count + 10, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "shape": shape,
        "shapeRadius": radius, "colorOverLifetime": True, "colorOverLifetimeStart": colour_b,
        "colorOverLifetimeEnd": [colour_b[0], colour_b[1], colour_b[2], 0],
        "material": {"asset": "materials/Particle.material.json"}}}


def props():
    confetti = {"id": "confettis", "name": "Confettis", "components": [{"type": "Confettis", "fields": {
        "confettis": [ref("confettiA"), ref("confettiB"), ref("confettiC")]}}], "children": [
        {"name": "Confetti Red", "position": [-1, 2.5, 0], "components": [dict(burst([1, 0.2, 0.3, 1], [1, 0.5, 0.2, 1], 90, 6, 0.18), id="confettiA")]},
        {"name": "Confetti Blue", "position": [1, 2.5, 0], "components": [dict(burst([0.2, 0.6, 1, 1], [0.3, 1, 0.6, 1], 90, 6, 0.18), id="confettiB")]},
        {"name": "Confetti Gold", "position": [0, 3, 0.5], "components": [dict(burst([1, 0.9, 0.2, 1], [1, 1, 1, 1], 70, 5, 0.15), id="confettiC")]}]}
    cage_model = {"id": "cageModel", "name": "Cage Model", "active": False, "position": [0, 6, 0],
                  "components": [{"type": "engine::Tween", "fields": {"property": "LocalPosition", "endValue": [0, 0, 0],
                                                                      "duration": 0.6, "ease": "InQuad"}}],
                  "children": [{"prefab": "models/Props.gltf", "name": "Mesh",
                                "overrides": [{"path": p, "active": False} for p in ("Coin", "Knife")]}]}
    shock = {"name": "Shockwave", "position": [0, 0.1, 0], "components": [dict(
        burst([1, 1, 1, 0.9], [0.8, 0.9, 1, 1], 60, 7, 0.22, shape="Hemisphere", radius=0.8, gravity=0, lifetime=0.6), id="shockwave")]}
    cage = {"id": "cage", "name": "Cage", "components": [{"type": "Cage", "fields": {
        "cageObject": ref("cageModel"), "shockwaveParticles": ref("shockwave")}}], "children": [cage_model, shock]}
    return [confetti, cage]


def sounds():
    return {"name": "Sounds", "children": [
        {"id": "winSound", "name": "Win", "components": [{"type": "engine::AudioSource", "id": "winSource", "fields": {"clip": {"asset": "sounds/win.wav"}, "playOnAwake": False}},
                                                          {"type": "engine::AudioSource", "id": "confettiSource", "fields": {"clip": {"asset": "sounds/confetti.wav"}, "playOnAwake": False}}]},
        {"id": "lossSound", "name": "Loss", "components": [{"type": "engine::AudioSource", "id": "lossSource", "fields": {"clip": {"asset": "sounds/loss.wav"}, "playOnAwake": False}},
                                                            {"type": "engine::AudioSource", "id": "alertSource", "fields": {"clip": {"asset": "sounds/alert.wav"}, "playOnAwake": False}}]},
        {"id": "deathSound", "name": "Death", "components": [{"type": "engine::AudioSource", "id": "deathSource", "fields": {"clip": {"asset": "sounds/death.wav"}, "playOnAwake": False}}]}]}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def text(tid, value, size, colour=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "id": tid, "fields": {"text": value, "fontSize": size, "alignment": align,
                                                  "color": list(colour), "raycastTarget": False}}


def image(sprite, colour=(1, 1, 1, 1), sliced=False, raycast=False):
    f = {"sprite": {"asset": sprite}, "color": list(colour), "raycastTarget": raycast}
    if sliced:
        f["type"] = "Sliced"
    return {"type": "Image", "fields": f}


def end_panel(pid, title, title_colour, button_label, extra):
    return {"id": pid, "name": pid[0].upper() + pid[1:], "active": False,
            "components": [rect((0, 0), (1, 1)), {"type": "Image", "fields": {"color": [0, 0, 0, 0.3], "raycastTarget": True}}],
            "children": [
                # In the lower half: the dance or the cage stays in sight above it.
                {"name": "Card", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -500), (860, 700)),
                                                image("ui/panel_rounded.sprite.json", (0.12, 0.14, 0.2, 0.96), sliced=True)],
                 "children": [
                     {"name": "Title", "components": [rect((0, 1), (1, 1), (0, -110), (0, 160)), text(pid + "Title", title, 120, title_colour)]},
                     *extra,
                     {"name": "Button", "components": [
                         rect((0.5, 0), (0.5, 0), (0, 130), (560, 160)),
                         image("ui/panel_rounded.sprite.json", (0.2, 0.75, 0.35, 1), sliced=True, raycast=True),
                         {"type": "Button", "fields": {"onClick": [{"target": ref("gameManager"), "method": "ReloadLevel"}]}}],
                      "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(pid + "Label", button_label, 80)]}]}]}]}


def hud():
    top = [
        {"name": "Level Text", "components": [rect((0.5, 1), (0.5, 1), (0, -110), (600, 120)), text("levelTextIG", "LEVEL 1", 80)]},
        {"name": "Coins", "components": [rect((1, 1), (1, 1), (-60, -110), (300, 110), pivot=(1, 0.5)),
                                         image("ui/panel_rounded.sprite.json", (0, 0, 0, 0.45), sliced=True)],
         "children": [
             {"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (65, 0), (80, 80)), image("ui/coin.sprite.json")]},
             {"name": "Count", "components": [rect((0, 0), (1, 1), (50, 0), (-110, 0)), text("coinsText", "0", 64, (1, 0.88, 0.3, 1))]}]},
        {"id": "vibration", "name": "Vibration Button", "components": [
            rect((0, 1), (0, 1), (110, -110), (130, 130)), image("ui/haptics_on.sprite.json", raycast=True),
            {"type": "Button"},
            {"type": "VibrationButton", "fields": {"onSprite": {"asset": "ui/haptics_on.sprite.json"},
                                                   "offSprite": {"asset": "ui/haptics_off.sprite.json"},
                                                   "image": ref("vibration", "Image")}}]},
    ]
    victory_extra = [
        {"name": "Coins Won", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 20), (600, 200))], "children": [
            {"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (120, 0), (150, 150)), image("ui/coin.sprite.json")]},
            {"name": "Amount", "components": [rect((0, 0), (1, 1), (60, 0), (-120, 0)), text("coinsWonText", "+15", 110, (1, 0.88, 0.3, 1))]}]}]
    lose_extra = [{"name": "Caught", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 20), (760, 200)),
                                                    text("caughtText", "You were seen!", 70, (1, 0.8, 0.8, 1))]}]
    return {"id": "hud", "name": "HUD", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 20}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}},
        {"type": "UIManager", "fields": {"levelTextMenu": None, "levelTextIG": ref("levelTextIG"),
                                         "playerCoinsTexts": [ref("coinsText")], "coinsWonText": ref("coinsWonText")}}],
        "children": top + [end_panel("victoryPanel", "VICTORY!", (1, 0.85, 0.25, 1), "NEXT", victory_extra),
                           end_panel("losePanel", "DEFEAT", (1, 0.3, 0.3, 1), "RETRY", lose_extra)]}


def game_scene(level_files):
    managers = {"id": "game", "name": "Game", "components": [
        {"type": "OrvoGames::Internal::DataBank::DataBankProxy"},
        {"type": "GameManager", "id": "gameManager", "fields": {"_oneFrameLater": [
            {"target": ref("levelManager"), "method": "InitLevel"},
            {"target": ref("gameManager"), "method": "OnLevelStart"}]}},
        {"type": "LevelManager", "id": "levelManager", "fields": {
            "levels": [{"asset": f} for f in level_files],
            "normalCharacters": [ref("player")], "zabboCharacters": [ref("zabboPlayer")],
            "isUsingZabboCharacters": False,
            "onPlayerWinEvent": {"asset": EVENTS + "OnPlayerWin.asset.json"}, "testLevel": None}}]}
    win = listener("On Player Win", "OnPlayerWin", [
        (ref("gameManager"), "OnLevelWin", None), (ref("player", "PlayerController"), "OnWinning", None),
        (ref("zabboPlayer", "PlayerController"), "OnWinning", None), (ref("confettis", "Confettis"), "OnWinning", None),
        (ref("hud", "UIManager"), "FillVictoryData", None), (ref("victoryPanel"), "SetActive", True),
        (ref("winSource"), "Play", None), (ref("confettiSource"), "Play", None)])
    lose = listener("On Player Died", "OnPlayerDied", [
        (ref("gameManager"), "OnLevelLose", None), (ref("player", "PlayerController"), "OnLosing", None),
        (ref("zabboPlayer", "PlayerController"), "OnLosing", None), (ref("cage", "Cage"), "OnPlayerLosing", None),
        (ref("losePanel"), "SetActive", True), (ref("alertSource"), "Play", None), (ref("lossSource"), "Play", None)])
    kill = listener("On Enemy Killed", "OnEnemyKilled", [(ref("levelManager"), "OnEnemyKilled", None),
                                                        (ref("deathSource"), "Play", None)])
    wiring = {"name": "Event Wiring", "children": [win, lose, kill]}
    ui = [{"name": "EventSystem", "components": [{"type": "engine::EventSystem"}]},
          {"prefab": "prefabs/Joystick.prefab.json"}, hud()]
    pools = [{"prefab": p} for p in POOL_PREFABS if os.path.exists(os.path.join(CONTENT, p))]
    objects = cameras() + [managers, wiring, player("player", "Player", False),
                           player("zabboPlayer", "Player (Zabbo)", True)] + props() + [sounds()] + ui + pools
    return {"objects": objects}
