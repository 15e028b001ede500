#pragma once
// The titled frame of a track dialog: the title above the body, a fixed width, the dialog background.
#include "Kadro2PanelUI/Views/Visualizer/SheetFrame.h"

class QLabel;
class QVBoxLayout;

namespace kadro {

class TrackDialog final : public SheetFrame {
public:
    TrackDialog(const QString& title, int width, QWidget* parent = nullptr);

    // Adds one element of the body below the ones before it.
    void add(QWidget* element);
    QLabel& titleLabel() const { return *title_; }

private:
    QLabel* title_;
    QVBoxLayout* stack_;
};

} // namespace kadro
