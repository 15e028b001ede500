/*
 * Runs each page change as one animation whose progress `place` turns into an offset and an
 * opacity for both pages. `showPage` moves the current page to `leaving_`, and `finish` sets the
 * end state and deletes that page, so one page remains between changes. The navigator is held by
 * reference and must outlive the stack.
 */
#include "Kadro2PanelUI/Components/Navigation/PageTransitionStack.h"

#include "Kadro2PanelUI/Shell/AppMotion.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsOpacityEffect>

namespace kadro {
namespace {

void setOpacity(QWidget* page, double opacity) {
    if (!page) return;
    // A fully opaque page carries no effect and paints directly; clearing it deletes the old
    // effect, so a later fade makes a new one.
    if (opacity >= 1) {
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

void PageTransitionStack::showPage(QWidget* page) {
    // Stopping midway does not emit `finished`, so it is called by hand. Otherwise `leaving_`
    // would be overwritten below and the page it held would stay a child of the stack.
    if (animation_.state() == QAbstractAnimation::Running) {
        animation_.stop();
        finish();
    }
    const bool reduce = norvi::editor::ReduceMotion::isOn();
    arriving_ = {&navigator_, PageTransition::Phase::arriving, reduce};
    leavingTransition_ = {&navigator_, PageTransition::Phase::leaving, reduce};
    leaving_ = page_;
    page_ = page;
    page_->setParent(this);
    page_->show();
    place(0);
    animation_.start();
}

void PageTransitionStack::place(double progress) {
    const double w = width();
    const PageTransition shown{&navigator_, PageTransition::Phase::shown, arriving_.reduceMotion};
    // An offset going from 100 to 0 stands at 75 when progress is 0.25.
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
    // During a change the next step reads the new size itself; setting the full rectangle here
    // would undo the offset.
    if (animation_.state() != QAbstractAnimation::Running && page_) page_->setGeometry(rect());
}

} // namespace kadro
