#pragma once
// A scroll area that draws no background of its own: the page behind it shows through its viewport and
// its content. Done without a style sheet, which would give everything inside the host application's
// palette in place of the panel's.
class QScrollArea;

namespace kadro {

class ClearScrollArea {
public:
    ClearScrollArea() = delete;

    // Also for a content widget set later.
    static void apply(QScrollArea& scroll);
};

} // namespace kadro
