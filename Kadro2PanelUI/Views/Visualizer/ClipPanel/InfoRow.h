#pragma once
// A label and value row of the clip inspector: the label in a 96-point column, the value trailing in
// 172 points; a text value is cut after its second line.
#include <QWidget>

class QLabel;

namespace kadro {

class InfoRow final : public QWidget {
public:
    InfoRow(const QString& label, QWidget* value, QWidget* parent = nullptr);
    // A row whose value is the text in `colour`.
    static InfoRow* text(const QString& label, const QString& value, const QColor& colour);

    QLabel& label() const { return *label_; }
    QWidget& value() const { return *value_; }

    static constexpr int valueWidth = 172;

private:
    QLabel* label_;
    QWidget* value_;
};

} // namespace kadro
