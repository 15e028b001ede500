/*
 * Draws small round icons on first request and serves later requests from a map shared by the
 * whole process.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/ColorDot.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>

#include <unordered_map>

namespace kadro {
namespace {

constexpr int dotSide = 10;
constexpr int dotScale = 2; // drawn at twice the points for sharp edges

std::unordered_map<std::uint32_t, QPixmap>& dotCache() {
    static std::unordered_map<std::uint32_t, QPixmap> cache;
    return cache;
}

QPixmap drawnDot(std::optional<std::uint32_t> argb) {
    QPixmap image(dotSide * dotScale, dotSide * dotScale);
    // The pixmap is 20 pixels a side, and this ratio lets the painting below use 10-point
    // coordinates.
    image.setDevicePixelRatio(dotScale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval(1, 1, dotSide - 2, dotSide - 2);
    if (argb) {
        p.setPen(Qt::NoPen);
        // The alpha byte is forced to full, so 0x00FF8800 and 0xFFFF8800 look the same though each
        // has its own cache entry.
        p.setBrush(PanelColors::kadroARGB(*argb | 0xFF000000u));
        p.drawEllipse(oval);
    } else {
        p.setPen(QPen(PanelColors::white(0.24), 1));
        // Half a point of inset keeps the 1-point stroke inside the 8-point circle that a filled
        // dot covers.
        p.drawEllipse(oval.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return image;
}

} // namespace

QPixmap ColorDot::image(std::optional<std::uint32_t> argb) {
    const std::uint32_t key = argb.value_or(0);
    auto& cache = dotCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return cache.emplace(key, drawnDot(argb)).first->second;
}

std::size_t ColorDot::cachedCount() { return dotCache().size(); }

} // namespace kadro
