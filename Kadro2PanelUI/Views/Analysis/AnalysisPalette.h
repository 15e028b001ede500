#pragma once
// The analysis views' four fixed sRGB colours.
#include <QColor>

namespace kadro {

class AnalysisPalette {
public:
    AnalysisPalette() = delete;

    static QColor dialog() { return {31, 31, 31}; }
    static QColor green() { return {46, 204, 113}; }
    static QColor amber() { return {224, 165, 63}; }
    static QColor red() { return {226, 75, 74}; }
};

} // namespace kadro
