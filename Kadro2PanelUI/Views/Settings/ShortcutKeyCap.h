#pragma once
// One key cap: the label in a monospaced face on a faint rounded plate with a hairline outline, at least
// 44 points of label area wide.
#include <QWidget>

namespace kadro {

class ShortcutKeyCap final : public QWidget {
public:
    static constexpr int minimumLabelWidth = 44;
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 4;

    explicit ShortcutKeyCap(QString label, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

} // namespace kadro
