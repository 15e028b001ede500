#pragma once
#include <QFont>

namespace kadro {

// The panel's text styles, sized in points of the panel (logical pixels).
enum class TextStyle {
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
    largeTitle,
    title
};

class PanelFont {
public:
    static QFont of(TextStyle style, QFont::Weight weight = QFont::Normal);
    static int pointSize(TextStyle style);
};

} // namespace kadro
