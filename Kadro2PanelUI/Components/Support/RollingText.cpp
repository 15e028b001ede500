/*
 * Keeps the old and new text with a progress value fed by the animation, and repaints the owner on
 * each change.
 */
#include "Kadro2PanelUI/Components/Support/RollingText.h"

#include <QWidget>

namespace kadro {

RollingText::RollingText(const Motion& motion, QWidget& owner) : owner_(owner) {
    motion.drive(animation_, &owner, [this](double progress) {
        progress_ = progress;
        owner_.update();
    });
}

void RollingText::set(const QString& text, bool animated) {
    if (set_ && text == text_) return;
    const bool first = !std::exchange(set_, true);
    previous_ = std::exchange(text_, text);
    animation_.stop();
    progress_ = animated && !first ? 0 : 1;
    if (progress_ < 1) animation_.start();
    owner_.update();
}

std::vector<RollingText::Layer> RollingText::layers() const {
    if (progress_ >= 1) return {{text_, 0, 1}};
    // At progress 0.5 the old text is a quarter line up, the new one a quarter line down, both
    // half opaque.
    return {{previous_, -0.5 * progress_, 1 - progress_}, {text_, 0.5 * (1 - progress_), progress_}};
}

} // namespace kadro
