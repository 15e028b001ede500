#pragma once
// The system's fixed-width font at a size and weight: the digits of readouts, rulers and code cells.
#include <QFont>

namespace norvi::editor {

class FixedFont {
public:
    static QFont pixels(int size, QFont::Weight weight = QFont::DemiBold);
    static QFont points(double size, QFont::Weight weight = QFont::DemiBold);
};

} // namespace norvi::editor
