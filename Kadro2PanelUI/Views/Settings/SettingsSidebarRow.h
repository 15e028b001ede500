#pragma once
// One row of the settings sidebar: the symbol in a 20-point box, 10 points before the text, on a
// rounded plate filled with the accent colour while selected. The whole row takes clicks.
#include <QAbstractButton>

namespace kadro {

class SettingsSidebarRow final : public QAbstractButton {
public:
    SettingsSidebarRow(const QString& text, QString symbol, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    bool selected_ = false;
};

} // namespace kadro
