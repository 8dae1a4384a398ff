#include "console/SafeAreaFitter.h"

#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

void SafeAreaFitter::Awake() {
    _rectTransform = engine::RectTransform::Of(gameObject());
    // The margins apply from the start: a panel under a notch until the first turn of the device
    // would hide the console's header.
    _deviceOrientation = engine::Screen::orientation();
    Refresh();
}

void SafeAreaFitter::Update() {
    const engine::ScreenOrientation now = engine::Screen::orientation();
    if (now == _deviceOrientation) return;
    _deviceOrientation = now;
    Refresh();
}

void SafeAreaFitter::Refresh() {
    if (!_deviceOrientation) return;
    const engine::Rect area = engine::Screen::safeArea();
    // Screen pixels to canvas units.
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const float bottom = area.y / scale;
    const float top = -(float(engine::Screen::height()) - area.height - area.y) / scale;
    _rectTransform->SetOffsetMin({_rectTransform->offsetMin().x, bottom});
    _rectTransform->SetOffsetMax({_rectTransform->offsetMax().x, top});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rectTransform.get());
}

}  // namespace OrvoGames::OrvoConsole
