#pragma once
// The card the account screens sit in: a rounded, flat translucent fill (the glass of the design) with
// its rows stacked and centred.
#include <QColor>
#include <QVBoxLayout>
#include <QWidget>

namespace kadro {

class PanelAuthCard final : public QWidget {
public:
    // An invalid `tint` is clear: the neutral glass.
    PanelAuthCard(double cornerRadius, int spacing, int padding, QColor tint, QWidget* parent = nullptr);

    QVBoxLayout& rows() const { return *rows_; }
    void add(QWidget* row, Qt::Alignment alignment = {}) { rows_->addWidget(row, 0, alignment); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    QColor tint_;
    QVBoxLayout* rows_;
};

} // namespace kadro
