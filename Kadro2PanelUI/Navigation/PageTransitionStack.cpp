/*
 * Swaps pages by animating the new page against a picture of the old one. showPage() sets up both
 * transitions, place() draws them at a given progress, and finish() settles the result. A new
 * change first completes a running one, so at most one picture is in play.
 */
#include "Kadro2PanelUI/Navigation/PageTransitionStack.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace kadro {
namespace {

void setOpacity(QWidget* page, double opacity) {
    if (!page) return;
    if (opacity >= 1) {
        // Dropping the effect lets a settled page paint directly; Qt deletes the old effect.
        page->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    if (!effect) page->setGraphicsEffect(effect = new QGraphicsOpacityEffect(page));
    effect->setOpacity(opacity);
}

} // namespace

PageTransitionStack::PageTransitionStack(const AppNavigator& navigator, QWidget* parent)
    : QWidget(parent), navigator_(navigator) {
    setAutoFillBackground(false);
    AppMotion::structural().drive(animation_, this, [this](double progress) { place(progress); });
    connect(&animation_, &QVariantAnimation::finished, this, [this] { finish(); });
}

void PageTransitionStack::showPage(QWidget* page, Entry entry) {
    if (animation_.state() == QAbstractAnimation::Running) {
        // Stopping midway does not emit finished(), so finish() is called by hand.
        animation_.stop();
        finish();
    }
    const bool reduce = norvi::editor::ReduceMotion::isOn();
    const bool animates = page_ && entry != Entry::atOnce;
    using Phase = PageTransition::Phase;
    arriving_ = {&navigator_, entry == Entry::slides ? Phase::arriving : Phase::shown, reduce};
    // entry_ still describes the old page here: one that came plainly leaves with a fade only.
    leavingTransition_ = {&navigator_, Phase::leaving, reduce || entry_ == Entry::plain};
    if (animates) {
        auto* picture = new QLabel(this);
        // Must be taken before the old page is deleted below.
        picture->setPixmap(page_->grab());
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setGeometry(page_->geometry());
        picture->show();
        leaving_ = picture;
    }
    delete page_.data();
    // `page` must be neither null nor the page just deleted.
    page_ = page;
    entry_ = entry;
    page_->setParent(this);
    page_->setGeometry(rect());
    page_->show();
    if (!animates) return;
    leaving_->raise();
    page_->raise();
    // Puts both at their starting places before the first tick.
    place(0);
    animation_.start();
}

// Moving forward at width 400 and progress 0.25, the new page is at x = 300 with opacity 0.25 and
// the picture at x = -100 with 0.75.
void PageTransitionStack::place(double progress) {
    const double w = width();
    const PageTransition shown{&navigator_, PageTransition::Phase::shown, arriving_.reduceMotion};
    auto between = [progress](double from, double to) { return from + (to - from) * progress; };
    if (page_) {
        page_->setGeometry(int(std::lround(between(arriving_.offset(w), shown.offset(w)))), 0, width(), height());
        setOpacity(page_, between(arriving_.opacity(), shown.opacity()));
    }
    if (leaving_) {
        leaving_->setGeometry(int(std::lround(between(shown.offset(w), leavingTransition_.offset(w)))), 0, width(),
                              height());
        setOpacity(leaving_, between(shown.opacity(), leavingTransition_.opacity()));
    }
}

void PageTransitionStack::finish() {
    place(1);
    if (leaving_) leaving_->deleteLater();
    leaving_ = nullptr;
}

void PageTransitionStack::resizeEvent(QResizeEvent*) {
    // While a change runs, place() sets the geometry from the current size instead.
    if (animation_.state() != QAbstractAnimation::Running && page_) page_->setGeometry(rect());
}

} // namespace kadro
