#pragma once
#include <QColor>
#include <QWidget>

namespace kadro {

// One symbol of the icon set drawn in one colour, centred in the widget, `side` points square.
class SymbolLabel final : public QWidget {
public:
    SymbolLabel(QString name, int side, QColor colour, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    const QColor& colour() const { return colour_; }
    void setSymbol(QString name, QColor colour);
    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int side_;
    QColor colour_;
};

} // namespace kadro
