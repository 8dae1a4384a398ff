#!/usr/bin/env python3
# Writes the performance overlay's prefab, content/console/performance/PerformanceOverlay.prefab.json:
# the manager on a root rectangle that fills its parent (the console's in-game or in-console root),
# and the FPS, RAM and audio modules stacked in the top-right corner, each with its labels, its
# background panels (full, text, basic) and its graph images. Units are those of a 1080 x 1920
# canvas.
# Usage: PerformanceOverlay.py [OUTPUT] (default: the repository's file).
import json
import os
import sys

OUTPUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "console", "performance",
    "PerformanceOverlay.prefab.json")

MARGIN = 20
GAP = 12
WIDTH = 440
CAPTION = [0.82, 0.84, 0.88, 1]
MATERIALS = {"ShaderFull": {"asset": "console/performance/PerformanceGraphFull.material.json"},
             "ShaderLight": {"asset": "console/performance/PerformanceGraphLight.material.json"}}


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
        "anchoredPosition": position, "sizeDelta": size}}


def at_top_left(x, y, w, h):
    """A rectangle w x h whose top-left corner is (x, y) below the module's top-left corner."""
    return rect([0, 1], [0, 1], [0, 1], [x, -y], [w, h])


def label(oid, name, x, y, w, h, text, size, colour=None, align="MiddleLeft"):
    fields = {"text": text, "fontSize": size, "alignment": align, "horizontalOverflow": "Overflow",
              "verticalOverflow": "Overflow", "raycastTarget": False}
    if colour:
        fields["color"] = colour
    return {"id": oid, "name": name, "components": [at_top_left(x, y, w, h),
                                                    {"type": "engine::Text", "fields": fields}]}


def panel(oid, name, height=None):
    """A background panel: the whole module, or its top `height` units."""
    if height is None:
        placement = rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
    else:
        placement = rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, height])
    return {"id": oid, "name": name, "components": [placement, {"type": "engine::Image", "fields": {
        "sprite": {"asset": "ui/panel_rounded.sprite.json"}, "type": "Sliced",
        "color": [0, 0, 0, 0.5], "raycastTarget": False}}]}


def graph_image(oid, name, colour):
    # The shared template draws nothing (no values) until the graph gives the image its own
    # instance: a graph that never runs (no audio listener) stays invisible, not a white box.
    return {"id": oid, "name": name, "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "engine::Image", "fields": {"color": colour, "raycastTarget": False,
                                             "material": MATERIALS["ShaderFull"]}}]}


def graph_area(oid, height, images):
    return {"id": oid, "name": "Graph",
            "components": [rect([0, 0], [1, 0], [0.5, 0], [0, 12], [-24, height])],
            "children": images}


def module(oid, name, height, top, components, children):
    # Centred pivot: moving the module to another corner mirrors its anchored position.
    placement = rect([1, 1], [1, 1], [0.5, 0.5], [-(MARGIN + WIDTH / 2), -(top + height / 2)],
                     [WIDTH, height])
    return {"id": oid, "name": name, "components": [placement] + components, "children": children}


def ref(oid):
    return {"ref": oid}


# --- FPS: frame rate and frame time on top, average and lows below, the history graph at the foot.
FPS_HEIGHT = 262
fps_rows = [
    label("fpsValue", "FPS Value", 12, 6, 130, 60, "0", 52, align="MiddleRight"),
    label("fpsCaption", "FPS Caption", 148, 18, 60, 40, "FPS", 24, CAPTION),
    label("msValue", "MS Value", 220, 10, 130, 52, "0.0", 38, align="MiddleRight"),
    label("msCaption", "MS Caption", 356, 20, 60, 40, "MS", 24, CAPTION),
    label("avgCaption", "AVG Caption", 14, 76, 60, 40, "AVG", 22, CAPTION),
    label("avgValue", "AVG Value", 70, 76, 70, 40, "0", 28, align="MiddleRight"),
    label("onePercentCaption", "1% Caption", 158, 76, 50, 40, "1%", 22, CAPTION),
    label("onePercentValue", "1% Value", 200, 76, 70, 40, "0", 28, align="MiddleRight"),
    label("zero1PercentCaption", "0.1% Caption", 290, 76, 60, 40, "0.1%", 22, CAPTION),
    label("zero1PercentValue", "0.1% Value", 346, 76, 70, 40, "0", 28, align="MiddleRight"),
]
non_basic = ["msValue", "msCaption", "avgCaption", "avgValue", "onePercentCaption",
             "onePercentValue", "zero1PercentCaption", "zero1PercentValue"]
fps = module("fps", "FPS Module", FPS_HEIGHT, MARGIN, [
    {"type": "Performance_FpsManager", "fields": {
        "m_fpsGraphGameObject": ref("fpsGraph"),
        "m_nonBasicTextGameObjects": [ref(o) for o in non_basic],
        "m_backgroundImages": [ref("fpsBgFull"), ref("fpsBgText"), ref("fpsBgBasic")]}},
    {"type": "Performance_FpsMonitor"},
    {"type": "Performance_FpsText", "fields": {
        "m_fpsText": ref("fpsValue"), "m_msText": ref("msValue"), "m_avgFpsText": ref("avgValue"),
        "m_onePercentFpsText": ref("onePercentValue"),
        "m_zero1PercentFpsText": ref("zero1PercentValue")}},
    dict({"type": "Performance_FpsGraph", "fields": dict({"m_imageGraph": ref("fpsGraphImage")},
                                                        **MATERIALS)}),
], [panel("fpsBgFull", "Background Full"), panel("fpsBgText", "Background Text", 124),
    panel("fpsBgBasic", "Background Basic", 72)] + fps_rows + [
    graph_area("fpsGraph", 118, [graph_image("fpsGraphImage", "FPS Graph", [1, 1, 1, 1])])])

# --- RAM: the three figures in their colours, then their three curves in one graph area (reserved
# behind, the script heap in front).
RAM_HEIGHT = 236
RAM_TOP = MARGIN + FPS_HEIGHT + GAP
ram_rows = []
for i, (key, caption) in enumerate([("allocated", "ALLOCATED"), ("reserved", "RESERVED"),
                                    ("mono", "SCRIPT")]):
    y = 8 + i * 34
    ram_rows += [label(key + "Caption", caption.title() + " Caption", 14, y, 160, 34, caption, 22, CAPTION),
                 label(key + "Value", caption.title() + " Value", 190, y, 150, 34, "0", 28,
                       align="MiddleRight"),
                 label(key + "Unit", caption.title() + " Unit", 348, y, 60, 34, "MB", 22, CAPTION)]
ram = module("ram", "RAM Module", RAM_HEIGHT, RAM_TOP, [
    {"type": "Performance_RamManager", "fields": {
        "m_ramGraphGameObject": ref("ramGraph"),
        "m_backgroundImages": [ref("ramBgFull"), ref("ramBgText")]}},
    {"type": "Performance_RamMonitor"},
    {"type": "Performance_RamText", "fields": {
        "m_allocatedSystemMemorySizeText": ref("allocatedValue"),
        "m_reservedSystemMemorySizeText": ref("reservedValue"),
        "m_monoSystemMemorySizeText": ref("monoValue")}},
    dict({"type": "Performance_RamGraph", "fields": dict({
        "m_imageAllocated": ref("ramAllocatedImage"), "m_imageReserved": ref("ramReservedImage"),
        "m_imageMono": ref("ramMonoImage")}, **MATERIALS)}),
], [panel("ramBgFull", "Background Full"), panel("ramBgText", "Background Text", 118)] + ram_rows + [
    graph_area("ramGraph", 100, [graph_image("ramReservedImage", "Reserved Graph", [1, 1, 1, 0.55]),
                                 graph_image("ramAllocatedImage", "Allocated Graph", [1, 1, 1, 0.85]),
                                 graph_image("ramMonoImage", "Script Graph", [1, 1, 1, 1])])])

# --- Audio: the level in decibels, then the spectrum bars over their falling peaks.
AUDIO_HEIGHT = 200
AUDIO_TOP = RAM_TOP + RAM_HEIGHT + GAP
audio = module("audio", "Audio Module", AUDIO_HEIGHT, AUDIO_TOP, [
    {"type": "Performance_AudioManager", "fields": {
        "m_audioGraphGameObject": ref("audioGraph"), "m_audioDbText": ref("dbValue"),
        "m_backgroundImages": [ref("audioBgFull"), ref("audioBgText")]}},
    {"type": "Performance_AudioMonitor"},
    {"type": "Performance_AudioText", "fields": {"m_DBText": ref("dbValue")}},
    dict({"type": "Performance_AudioGraph", "fields": dict({
        "m_imageGraph": ref("audioBarsImage"),
        "m_imageGraphHighestValues": ref("audioPeaksImage")}, **MATERIALS)}),
], [panel("audioBgFull", "Background Full"), panel("audioBgText", "Background Text", 58),
    label("audioCaption", "Audio Caption", 14, 10, 160, 40, "AUDIO", 22, CAPTION),
    label("dbValue", "DB Value", 200, 6, 150, 46, "-80", 32, align="UpperRight"),
    label("dbUnit", "DB Unit", 356, 12, 60, 40, "dB", 22, CAPTION),
    graph_area("audioGraph", 120, [graph_image("audioPeaksImage", "Peaks Graph", [1, 1, 1, 0.35]),
                                   graph_image("audioBarsImage", "Bars Graph", [1, 1, 1, 1])])])

overlay = {"objects": [{
    "id": "overlay", "name": "PerformanceOverlay",
    "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                   {"type": "PerformanceManager", "fields": {"m_backgroundColor": [0, 0, 0, 0.5]}}],
    "children": [fps, ram, audio]}]}

with open(OUTPUT, "w") as f:
    json.dump(overlay, f, indent=1)
    f.write("\n")
