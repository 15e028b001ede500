#pragma once
// The 10 × 10 pt dot icons of the track-matching context menu: a filled dot of a colour, or an empty
// ring for no colour. Each image is made once per colour and kept for the life of the process.
#include <QPixmap>

#include <cstdint>
#include <optional>

namespace kadro {

class ColorDot {
public:
    ColorDot() = delete;
    // Keyed by the ARGB value, no colour as 0; the alpha byte is not drawn.
    static QPixmap image(std::optional<std::uint32_t> argb);
    static std::size_t cachedCount();
};

} // namespace kadro
