#pragma once
// "Or" between two hairlines.
#include <QWidget>

namespace kadro {

class PanelOrDivider final : public QWidget {
public:
    explicit PanelOrDivider(QWidget* parent = nullptr);
};

} // namespace kadro
