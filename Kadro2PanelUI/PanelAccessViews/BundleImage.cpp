/*
 * Loads a named PNG from the resource bundle; a file that is absent or fails to load leads to the
 * same result, a symbol painted by the caller's fallback.
 */
#include "Kadro2PanelUI/PanelAccessViews/BundleImage.h"

#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"

namespace kadro {

QPixmap BundleImage::load(std::string_view name, const std::function<void(QPainter&)>& fallback) {
    if (auto file = PanelResourceBundle::resource(name, "png")) {
        QPixmap picture;
        if (picture.load(QString::fromStdString(file->string()))) return picture;
    }
    QPixmap symbol(64, 64);
    // A new pixmap's pixels are undefined until filled.
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    painter.setRenderHint(QPainter::Antialiasing);
    fallback(painter);
    return symbol;
}

} // namespace kadro
