#pragma once

#include <QAbstractButton>

namespace norvi::editor {

// The LCD's unit badge: its text in bold 9 points, tracked 0.5, at 60 % of the foreground, padded 6
// by 3 on a white fill of 12 % with corners of 5; a click anywhere on it toggles it.
class UnitBadge final : public QAbstractButton {
public:
    explicit UnitBadge(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace norvi::editor
