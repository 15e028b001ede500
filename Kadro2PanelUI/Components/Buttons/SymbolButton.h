#pragma once
#include <QAbstractButton>
#include <QColor>

namespace kadro {

// A plain button that is one symbol of the icon set in the surrounding text colour, optionally with a
// 7 × 7 badge over its top-trailing corner (2 right and 1 up from it). No plate, no hover look.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, int symbolSize, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setBadge(std::optional<QColor> colour);
    const std::optional<QColor>& badge() const { return badge_; }
    void setSymbolColour(std::optional<QColor> colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int symbolSize_;
    std::optional<QColor> badge_;
    std::optional<QColor> symbolColour_;
};

} // namespace kadro
