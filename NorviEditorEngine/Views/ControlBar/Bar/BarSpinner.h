#pragma once

#include <QWidget>

namespace norvi::editor {

// The small indeterminate spinner the bar shows in a control's 26 × 24 place while work runs.
class BarSpinner final : public QWidget {
public:
    explicit BarSpinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int phase_ = 0;
};

} // namespace norvi::editor
