#!/usr/bin/env python3
"""Writes the developer console's packaged asset and its templates (run from the repository root:
python3 tools/console/make_console_asset.py). The files are committed; the build does not rerun it.

  content/resources/console/OrvoConsole.prefab.json  the shell: panel, module menu, header, pin
      toggle, footer, the four module pages with their in-game places, the hidden activator
  content/console/widgets/*.prefab.json  the menu entry, the group block, one row per value type
      of the live debug panel, and the two line templates of the system information page

Sizes are canvas units of the 1080 x 1920 reference screen (the console's canvas scales with the
screen's width). Usage: make_console_asset.py [content folder] (content/ by default)."""

import json
import os

NS = "OrvoGames::OrvoConsole::"
LAYOUT = NS + "Layout::"
OUT = "content"

TEXT = [0.93, 0.94, 0.97, 1]
DIM = [0.62, 0.65, 0.72, 1]
ACCENT = [0.30, 0.55, 0.95, 1]
PANEL = [0.07, 0.08, 0.11, 1]
BAR = [0.13, 0.15, 0.21, 1]
BLOCK = [0.11, 0.12, 0.17, 1]
FIELD = [0.20, 0.22, 0.29, 1]
CONTROL = [0.27, 0.30, 0.39, 1]
ROUNDED = {"asset": "ui/panel_rounded.sprite.json"}

HALF_ROW = 497
FULL_ROW = 1010
ROW_HEIGHT = 80


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(left=0, bottom=0, right=0, top=0):
    """Fills the parent, inset by the given margins."""
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
        "sizeDelta": [-(left + right), -(bottom + top)]}}


def left_box(x, width, height=None):
    """A box `width` wide starting `x` from the parent's left edge, centred vertically (full
    height when `height` is None)."""
    if height is None:
        return {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
            "anchoredPosition": [x, 0], "sizeDelta": [width, 0]}}
    return rect((0, 0.5), (0, 0.5), (0, 0.5), (x, 0), (width, height))


def image(color, raycast=True, sprite=None, sliced=False):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
        fields["type"] = "Sliced" if sliced else "Simple"
    return {"type": "engine::Image", "fields": fields}


def text(value, size=32, color=TEXT, align="MiddleLeft", raycast=False, overflow="Overflow"):
    return {"type": "engine::Text", "fields": {
        "text": value, "fontSize": size, "color": color, "alignment": align,
        "raycastTarget": raycast, "horizontalOverflow": overflow}}


def obj(name, components, children=None, id=None, active=True):
    o = {"name": name, "components": components}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def ref(id, component=None):
    r = {"ref": id}
    if component:
        r["component"] = component
    return r


def widget(name):
    return {"asset": "console/widgets/%s.prefab.json" % name}


def no_tint():
    return {"interactable": True, "transition": "None"}


def button(id, label, box, on_click, size=32):
    return obj(id, [box, image(CONTROL, sprite=ROUNDED, sliced=True),
                    {"type": "engine::Button", "fields": {"onClick": on_click}}],
               [obj("Text", [stretch(), text(label, size, align="MiddleCenter")])], id=id)


def input_field(id, box, content_type, scrub=None, row=None):
    """A one-line text field; `scrub` names the row method its horizontal drag drives."""
    comps = [box, image(FIELD, sprite=ROUNDED, sliced=True),
             {"type": "engine::InputField", "fields": {
                 "textComponent": ref(id + "Text"), "placeholder": ref(id + "Hint"),
                 "contentType": content_type}}]
    if scrub:
        comps.append({"type": LAYOUT + "ValueSlider", "fields": {
            "sensibility": 0.05 if content_type == "DecimalNumber" else 0.5,
            "onDragged": [{"target": row, "method": scrub}]}})
    return obj(id, comps, [
        obj("Placeholder", [stretch(14, 4, 14, 4), text("-", 30, DIM)], id=id + "Hint"),
        obj("Text", [stretch(14, 4, 14, 4), text("", 30)], id=id + "Text"),
    ], id=id)


def toggle(id, box, size, on=False, label=None):
    checkbox = obj(id, [box, image(CONTROL, sprite=ROUNDED, sliced=True),
                        {"type": "engine::Toggle", "fields": {
                            "targetGraphic": ref(id + "Box"), "graphic": ref(id + "Check"),
                            "isOn": on}}],
                   [obj("Checkmark", [rect(size=(size * 0.6, size * 0.6)),
                                      image(ACCENT, raycast=False, sprite=ROUNDED, sliced=True)],
                        id=id + "Check")], id=id)
    checkbox["components"][1] = image(CONTROL, sprite=ROUNDED, sliced=True)
    checkbox["id"] = id
    # The box graphic is the object's own image.
    checkbox["components"][2]["fields"]["targetGraphic"] = ref(id, "engine::Image")
    if label:
        checkbox["children"].append(obj("Label", [stretch(size + 14, 0, -200, 0), text(label, 30)]))
    return checkbox


def row_root(name, width, height, gui_type, fields, children):
    """A row: its widget component, the label on the left, the controls given."""
    comps = [rect(size=(width, height)), image(BAR, sprite=ROUNDED, sliced=True),
             {"type": LAYOUT + gui_type, "fields": dict({"label": ref("label")}, **fields)}]
    label = obj("Label", [left_box(18, 300), text("Label", 30)], id="label")
    return obj(name, comps, [label] + children, id="row")


def save(path, root):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")


# --- The live debug panel's rows, one per value type -------------------------------------------

def number_row(name, gui, content_type):
    me = ref("row", LAYOUT + gui)
    x = 300
    w = FULL_ROW - x - 2 * 66 - 16
    minus = button("minus", "-", left_box(x + w + 8, 60, 60),
                   [{"target": me, "method": "Increment", "argument": -1}], 40)
    plus = button("plus", "+", left_box(x + w + 74, 60, 60),
                  [{"target": me, "method": "Increment", "argument": 1}], 40)
    # Holding a stepper repeats it, faster the longer it is held.
    minus["components"].append({"type": LAYOUT + "ButtonLongPress", "fields": {
        "longPressTime": 0.5, "sensitivity": -2 if gui == "DebuggableIntGUI" else -0.2,
        "onLongPress": [{"target": me, "method": "Increment"}]}})
    plus["components"].append({"type": LAYOUT + "ButtonLongPress", "fields": {
        "longPressTime": 0.5, "sensitivity": 2 if gui == "DebuggableIntGUI" else 0.2,
        "onLongPress": [{"target": me, "method": "Increment"}]}})
    return row_root(name, FULL_ROW, ROW_HEIGHT, gui, {"inputField": ref("field")}, [
        input_field("field", left_box(x, w, 60), content_type, "OnDragged", me), minus, plus])


def vector_row(name, gui, axes):
    x = 300
    gap = 10
    w = (FULL_ROW - x - 16 - gap * (len(axes) - 1)) / len(axes)
    me = ref("row", LAYOUT + gui)
    fields = {}
    children = []
    for i, axis in enumerate(axes):
        fid = "field" + axis
        fields["inputField" + axis] = ref(fid)
        children.append(input_field(fid, left_box(x + i * (w + gap), w, 60), "DecimalNumber",
                                    "On%sDragged" % axis, me))
    return row_root(name, FULL_ROW, ROW_HEIGHT, gui, fields, children)


def write_rows():
    save("console/widgets/BoolRow.prefab.json", row_root(
        "BoolRow", HALF_ROW, ROW_HEIGHT, "DebuggableBoolGUI", {"toggle": ref("toggle")},
        [toggle("toggle", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 0), (60, 60)), 60)]))
    save("console/widgets/IntRow.prefab.json",
         number_row("IntRow", "DebuggableIntGUI", "IntegerNumber"))
    save("console/widgets/FloatRow.prefab.json",
         number_row("FloatRow", "DebuggableFloatGUI", "DecimalNumber"))
    save("console/widgets/StringRow.prefab.json", row_root(
        "StringRow", FULL_ROW, ROW_HEIGHT, "DebuggableStringGUI", {"text": ref("field")},
        [input_field("field", left_box(300, FULL_ROW - 316, 60), "Standard")]))
    save("console/widgets/Vector2Row.prefab.json",
         vector_row("Vector2Row", "DebuggableVector2GUI", ["X", "Y"]))
    save("console/widgets/Vector3Row.prefab.json",
         vector_row("Vector3Row", "DebuggableVector3GUI", ["X", "Y", "Z"]))
    color = row_root("ColorRow", FULL_ROW, 300, "DebuggableColorGUI",
                     {"colorPicker": ref("picker")},
                     [obj("ColorPicker", [left_box(300, FULL_ROW - 316, 270),
                                          {"type": "engine::ColorPicker"}], id="picker")])
    color["children"][0]["components"][0] = rect((0, 1), (0, 1), (0, 1), (18, -10), (270, 110))
    color["children"][0]["components"][1] = text("Label", 30, align="UpperLeft", overflow="Wrap")
    save("console/widgets/ColorRow.prefab.json", color)
    slider = obj("Slider", [left_box(300, FULL_ROW - 330, 60),
                            {"type": "engine::Slider", "fields": {
                                "fillRect": ref("fill"), "handleRect": ref("handle"),
                                "minValue": -1, "maxValue": 1, "value": 0,
                                "targetGraphic": ref("handle", "engine::Image")}}], [
        obj("Background", [{"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0.35], "anchorMax": [1, 0.65], "sizeDelta": [0, 0]}},
            image(FIELD, sprite=ROUNDED, sliced=True)]),
        obj("Centre", [rect((0.5, 0.2), (0.5, 0.8), size=(4, 0)), image(DIM, raycast=False)]),
        obj("Fill Area", [{"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0.35], "anchorMax": [1, 0.65], "sizeDelta": [-50, 0]}}], [
            obj("Fill", [{"type": "engine::RectTransform", "fields": {
                "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}},
                image([0, 0, 0, 0], raycast=False)], id="fill")]),
        obj("Handle Slide Area", [{"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-50, 0]}}], [
            obj("Handle", [{"type": "engine::RectTransform", "fields": {
                "anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "sizeDelta": [50, 0]}},
                image(ACCENT, sprite=ROUNDED, sliced=True)], id="handle")]),
    ], id="slider")
    save("console/widgets/ZoomSliderRow.prefab.json", row_root(
        "ZoomSliderRow", FULL_ROW, ROW_HEIGHT, "DebuggableZoomSliderGUI",
        {"slider": ref("slider")}, [slider]))
    joystick = row_root("JoystickRow", HALF_ROW, 260, "DebuggableJoystickGUI", {
        "Background": ref("pad", "engine::RectTransform"),
        "Knob": ref("knob", "engine::RectTransform"), "offset": 1}, [
        obj("Pad", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (230, 230)),
                    image(FIELD, sprite={"asset": "ui/joystick_ring.sprite.json"})], [
            obj("Knob", [rect(size=(90, 90)),
                         image(ACCENT, raycast=False,
                               sprite={"asset": "ui/joystick_knob.sprite.json"})], id="knob")],
            id="pad")])
    joystick["children"][0]["components"][0] = rect((0, 1), (0, 1), (0, 1), (18, -10), (220, 60))
    save("console/widgets/JoystickRow.prefab.json", joystick)
    action = obj("ActionRow", [rect(size=(HALF_ROW, ROW_HEIGHT)),
                               image(CONTROL, sprite=ROUNDED, sliced=True),
                               {"type": "engine::Button"},
                               {"type": LAYOUT + "DebuggableActionGUI", "fields": {
                                   "label": ref("label"), "button": ref("row", "engine::Button")}}],
                 [obj("Label", [stretch(12, 0, 12, 0), text("Action", 30, align="MiddleCenter")],
                      id="label")], id="row")
    save("console/widgets/ActionRow.prefab.json", action)


def write_templates():
    link = obj("ModuleLink", [rect(size=(380, 110)),
                              {"type": "engine::LayoutElement", "fields": {"preferredHeight": 110}},
                              {"type": "engine::Toggle", "fields": {
                                  "targetGraphic": ref("bg", "engine::Image"),
                                  "graphic": ref("selected", "engine::Image"), "isOn": False}},
                              {"type": NS + "ModuleLink", "fields": {
                                  "toggle": ref("link", "engine::Toggle"), "title": ref("title")}}],
               [obj("Background", [stretch(), image(BAR, sprite=ROUNDED, sliced=True)], id="bg"),
                obj("Selected", [stretch(), image(ACCENT, raycast=False, sprite=ROUNDED,
                                                  sliced=True)], id="selected"),
                obj("Title", [stretch(30, 0, 10, 0), text("Module", 38)], id="title")], id="link")
    save("console/widgets/ModuleLink.prefab.json", link)
    header = obj("Header", [
        {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 56]}},
        {"type": "engine::LayoutElement", "fields": {"ignoreLayout": True}},
        image([0, 0, 0, 0]),
        {"type": "engine::Toggle", "fields": {"isOn": True}},
        {"type": NS + "Foldout", "fields": {"foldoutImage": ref("arrow")}}], [
        obj("Arrow", [left_box(14, 40, 40), text("\u25bc", 30, ACCENT, "MiddleCenter")],
            id="arrow"),
        obj("Label", [left_box(64, 800), text("Group", 36, ACCENT)], id="label")], id="header")
    block = obj("Group", [rect(size=(FULL_ROW + 20, 100)), image(BLOCK, sprite=ROUNDED, sliced=True),
                          {"type": "engine::FlowLayoutGroup", "fields": {
                              "padding": {"left": 5, "right": 5, "top": 60, "bottom": 8},
                              "spacing": [16, 10]}},
                          {"type": "engine::ContentSizeFitter", "fields": {
                              "verticalFit": "PreferredSize"}},
                          {"type": LAYOUT + "DebuggableGroupGUI", "fields": {
                              "label": ref("label"), "toggle": ref("header", "engine::Toggle")}}],
                [header], id="block")
    save("console/widgets/GroupBlock.prefab.json", block)
    save("console/widgets/InfoHeader.prefab.json", obj("InfoHeader", [
        rect(size=(1000, 70)), {"type": "engine::LayoutElement", "fields": {"preferredHeight": 70}},
        text("Header", 40, ACCENT)]))
    save("console/widgets/InfoItem.prefab.json", obj("InfoItem", [
        rect(size=(1000, 52)), {"type": "engine::LayoutElement", "fields": {"preferredHeight": 52}},
        text("Item", 32, TEXT, overflow="Wrap")]))


# --- The shell -----------------------------------------------------------------------------------

def scroll_page(name, id, extra_components, content_id, spacing, padding):
    """A page that scrolls vertically: the page's components, a masked viewport and the content
    (a vertical list that grows with what it holds)."""
    return obj(name, [stretch()] + extra_components + [
        {"type": "engine::ScrollRect", "fields": {
            "content": ref(content_id, "engine::RectTransform"),
            "viewport": ref(id + "Viewport", "engine::RectTransform"),
            "horizontal": False, "vertical": True, "movementType": "Clamped"}}], [
        obj("Viewport", [stretch(), {"type": "engine::RectMask2D"}], [
            obj("Content", [
                {"type": "engine::RectTransform", "fields": {
                    "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                {"type": "engine::VerticalLayoutGroup", "fields": {
                    "padding": {"left": padding, "right": padding, "top": padding,
                                "bottom": padding},
                    "spacing": spacing, "childControlWidth": True, "childControlHeight": True,
                    "childForceExpandWidth": True, "childForceExpandHeight": False}},
                {"type": "engine::ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}],
                id=content_id)], id=id + "Viewport")], id=id)


def write_console():
    rows = ["BoolRow", "ColorRow", "FloatRow", "IntRow", "JoystickRow", "StringRow",
            "Vector2Row", "Vector3Row", "ZoomSliderRow", "ActionRow"]
    live = scroll_page("LiveDebug", "liveDebug", [
        image([0.05, 0.06, 0.09, 0.75]),
        {"type": NS + "LiveDebugModule", "fields": {
            "moduleName": "Live Debug", "inGameRoot": ref("liveDebugSlot", "engine::RectTransform"),
            "inConsoleRoot": ref("pages", "engine::RectTransform")}},
        {"type": LAYOUT + "DebugPanelWindow", "fields": {
            "debuggableItemBaseGUI": [widget(r) for r in rows],
            "contentRoot": ref("liveContent", "engine::RectTransform"),
            "debuggableGroupGUI": widget("GroupBlock")}}], "liveContent", 16, 20)
    info = scroll_page("SystemInfo", "systemInfo", [
        {"type": NS + "SystemInfoModule", "fields": {"moduleName": "System Info"}},
        {"type": NS + "SystemInfo", "fields": {
            "contentRoot": ref("infoContent", "engine::RectTransform"),
            "headerPrefab": widget("InfoHeader"), "contentPrefab": widget("InfoItem")}}],
        "infoContent", 4, 30)
    performance = obj("Performance", [
        stretch(), {"type": NS + "PerformanceModule", "fields": {
            "moduleName": "Performance",
            "inGameRoot": ref("inGame", "engine::RectTransform"),
            "inConsoleRoot": ref("performance", "engine::RectTransform"),
            "performanceManager": ref("overlay", "PerformanceManager")}}],
        [{"prefab": "console/performance/PerformanceOverlay.prefab.json", "id": "overlay"}],
        id="performance")
    logs = obj("Logs", [
        stretch(), {"type": NS + "LogsModule", "fields": {
            "moduleName": "Logs", "inGameRoot": ref("inGame", "engine::RectTransform"),
            "inConsoleRoot": ref("logs", "engine::RectTransform"),
            "logViewer": ref("logViewer", "engine::LogViewer")}}],
        [obj("LogViewer", [stretch(), {"type": "engine::LogViewer"}], id="logViewer")], id="logs")
    header = obj("Header", [
        {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 130]}}, image(BAR)], [
        button("menuButton", "\u2261", left_box(180, 110, 100),
               [{"target": ref("root", NS + "OrvoConsole"), "method": "ToggleMenu"}], 56),
        obj("Title", [left_box(310, 380), text("Module", 46)], id="moduleHeader"),
        toggle("pinToggle", left_box(700, 70, 70), 70, label="Pin"),
        button("closeButton", "Close", left_box(900, 150, 90),
               [{"target": ref("root", NS + "OrvoConsole"), "method": "ToggleConsole"}], 34)])
    footer = obj("Footer", [
        {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 60]}}, image(BAR)], [
        obj("Version", [stretch(20, 0, 20, 0), text("v0.0.0", 28, DIM, "MiddleRight")],
            id="version")])
    menu = obj("Menu", [
        {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [1, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [400, 0]}}, image(PANEL)], [
        obj("Title", [{"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 130]}}, image(BAR),
        ], [obj("Text", [stretch(30, 0, 10, 0), text("Modules", 44, DIM)])]),
        obj("ModuleLinks", [stretch(10, 10, 10, 150),
                            {"type": "engine::VerticalLayoutGroup", "fields": {
                                "spacing": 12, "childControlWidth": True,
                                "childControlHeight": True, "childForceExpandWidth": True,
                                "childForceExpandHeight": False}},
                            {"type": "engine::ToggleGroup", "fields": {"allowSwitchOff": False}}],
            id="moduleLinks")])
    console_root = obj("ConsoleRoot", [stretch(), {"type": NS + "SafeAreaFitter"}], [
        menu,
        obj("Panel", [stretch(), image(PANEL)], [
            obj("Pages", [stretch(0, 60, 0, 130)], [live, performance, info, logs], id="pages"),
            header, footer])], id="consoleRoot")
    # Pinned pages over the game: the overlay as the first child (beneath the others), the log
    # viewer as the last; the live panel in the lower part of the screen. Few objects, since the
    # UI walks them every frame even while the console is closed.
    in_game = obj("InGame", [stretch()], [
        obj("LiveDebugSlot", [{"type": "engine::RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 0.42], "pivot": [0.5, 0],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}], id="liveDebugSlot")], id="inGame")
    # The hidden button: the middle of the top edge. The HUD's corners are taken (the haptics
    # switch top left, the coins, the pinned log popup and the performance overlay top right) and a
    # button above the HUD's canvas would swallow their taps; the middle holds only texts (the level
    # number, the console header's title).
    activator = obj("Activator", [
        rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (160, 160)), image([1, 1, 1, 0]),
        {"type": "engine::Button", "fields": no_tint()},
        {"type": NS + "Activator", "fields": {
            "button": ref("activator", "engine::Button"),
            "OnActivated": [{"target": ref("root", NS + "OrvoConsole"),
                             "method": "ToggleConsole"}]}}], id="activator")
    root = obj("OrvoConsole", [
        stretch(),
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay",
                                              "sortingOrder": 100}},
        {"type": "engine::CanvasScaler", "fields": {
            "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}},
        # Its own event system, for scenes without one.
        {"type": "engine::EventSystem"},
        {"type": NS + "OrvoConsole", "fields": {
            "versionFooter": ref("version", "engine::Text"),
            "consoleRoot": ref("consoleRoot", "engine::RectTransform"),
            "moduleLinksPrefab": widget("ModuleLink"),
            "moduleLinksRoot": ref("moduleLinks", "engine::RectTransform"),
            "moduleHeader": ref("moduleHeader", "engine::Text"),
            "modulePinToggle": ref("pinToggle", "engine::Toggle"),
            "moduleLinksToggleGroup": ref("moduleLinks", "engine::ToggleGroup"),
            "modules": [ref("liveDebug", NS + "LiveDebugModule"),
                        ref("performance", NS + "PerformanceModule"),
                        ref("systemInfo", NS + "SystemInfoModule"),
                        ref("logs", NS + "LogsModule")]}}],
        [in_game, console_root, activator],
        id="root")
    save("resources/console/OrvoConsole.prefab.json", root)


if __name__ == "__main__":
    import sys
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    write_rows()
    write_templates()
    write_console()
