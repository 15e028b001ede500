#pragma once
// Two or more pieces side by side when their minimum widths fit, else stacked: the first layout that
// fits the width offered.
#include <QBoxLayout>
#include <QWidget>

namespace kadro {

class PanelFitRow final : public QWidget {
public:
    PanelFitRow(int rowSpacing, int columnSpacing, QWidget* parent = nullptr);

    // A stretching piece shares the row's width; others keep their size, centred.
    void add(QWidget* piece, bool stretches = false);
    bool isRow() const { return layout_->direction() == QBoxLayout::LeftToRight; }
    // The width the pieces need side by side.
    int rowWidth() const;
    // As narrow as the widest piece: stacked.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    int rowSpacing_;
    int columnSpacing_;
    QBoxLayout* layout_;
};

} // namespace kadro
