#pragma once
// A bordered box that groups the rows of a track dialog.
#include "Kadro2PanelUI/Views/Visualizer/RoundedPlate.h"

class QVBoxLayout;

namespace kadro {

class FormBox final : public RoundedPlate {
public:
    explicit FormBox(QWidget* parent = nullptr);

    // Adds a row (or a divider, or any content) below the others.
    void add(QWidget* row);

private:
    QVBoxLayout* stack_;
};

} // namespace kadro
