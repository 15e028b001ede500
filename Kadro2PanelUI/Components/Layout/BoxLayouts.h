#pragma once
// A column or a row of the panel's views with its margins and spacing, set up in one call. With no
// owner the box is for adding to another layout.
#include <QBoxLayout>
#include <QMargins>

namespace kadro {

class BoxLayouts {
public:
    static QVBoxLayout* column(QWidget* owner, QMargins margins, int spacing);
    static QHBoxLayout* row(QWidget* owner, QMargins margins, int spacing);
};

} // namespace kadro
