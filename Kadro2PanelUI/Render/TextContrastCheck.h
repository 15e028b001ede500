#pragma once
// Measures the text of a drawn view: for every shown label, the contrast between the colour its text is
// drawn in and the background it is drawn on, both read from the view's own pixels.
#include <QColor>
#include <QString>

#include <vector>

class QWidget;

namespace kadro {

class TextContrastCheck {
public:
    struct Finding {
        QString text;
        QColor ink, background;
        double ratio = 0;
    };

    // The labels of `view` (shown, enabled, with text) whose contrast is below the minimum.
    static std::vector<Finding> lowContrast(QWidget& view);
};

} // namespace kadro
