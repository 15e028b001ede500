#pragma once
// An indeterminate spinner of `side` points: a faint ring with a brighter arc turning while shown.
#include <QVariantAnimation>
#include <QWidget>

namespace kadro {

class ActivitySpinner final : public QWidget {
public:
    explicit ActivitySpinner(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation turn_;
};

} // namespace kadro
