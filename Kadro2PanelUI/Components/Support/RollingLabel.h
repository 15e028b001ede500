#pragma once
// A label whose text counts up to a new value: the old text rolls up and out as the new one rolls in
// from below, on one of the panel's motions. Settled, it draws as a plain label.
#include "Kadro2PanelUI/Components/Support/RollingText.h"

#include <QLabel>

namespace kadro {

class RollingLabel final : public QLabel {
public:
    explicit RollingLabel(const Motion& motion, QWidget* parent = nullptr);

    // Shows `text`; with `animated`, rolls there from `from` (nothing rolls when the two are equal).
    void roll(const QString& from, const QString& text, bool animated);
    RollingText& rolling() { return rolling_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RollingText rolling_;
};

} // namespace kadro
