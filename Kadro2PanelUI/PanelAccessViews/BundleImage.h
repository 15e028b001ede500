#pragma once
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <string_view>

namespace kadro {

// A PNG of the panel's resource bundle, or a symbol drawn by `fallback` on a 64-pixel square.
class BundleImage {
public:
    static QPixmap load(std::string_view name, const std::function<void(QPainter&)>& fallback);
};

} // namespace kadro
