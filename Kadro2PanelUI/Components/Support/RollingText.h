#pragma once
// A text that changes with a numeric roll: the old text rises half a line and fades out while the new
// one rises into its place from half a line below, on one of the panel's motions; at once when the
// change is not animated. The owner draws the layers it gives.
#include "Kadro2PanelUI/Style/AppMotion.h"

#include <QString>
#include <QVariantAnimation>

#include <vector>

class QWidget;

namespace kadro {

class RollingText {
public:
    struct Layer {
        QString text;
        double shift = 0; // in line heights, up is negative
        double opacity = 1;
    };

    RollingText(const Motion& motion, QWidget& owner);

    // Nothing when the text stays; a first text shows at once.
    void set(const QString& text, bool animated);
    const QString& text() const { return text_; }
    // What to draw now: the text alone, or the leaving and the arriving text while they roll.
    std::vector<Layer> layers() const;
    QVariantAnimation& animation() { return animation_; }

private:
    QWidget& owner_;
    QVariantAnimation animation_;
    QString text_, previous_;
    double progress_ = 1;
    bool set_ = false;
};

} // namespace kadro
