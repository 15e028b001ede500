#pragma once
#include "Kadro2PanelUI/Navigation/PageTransition.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kadro {

// Shows one page at a time and changes pages with the navigator's page transition: the new page
// arrives while the old one leaves, both on the panel's structural spring. The old page leaves as a
// picture of itself: it is deleted at once, so nothing it shows outlives the change of screen.
class PageTransitionStack final : public QWidget {
public:
    // How a page comes: sliding in by the navigator's direction (the page before slides out); plainly
    // (it appears at once, the page before slides out, and it leaves with a fade only); or at once
    // (the page before goes at once).
    enum class Entry { slides, plain, atOnce };

    explicit PageTransitionStack(const AppNavigator& navigator, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }
    QWidget* leavingPage() const { return leaving_; }
    // Takes `page` over and shows it in place of the current page.
    void showPage(QWidget* page, Entry entry = Entry::slides);
    // The running change, for stepping it by hand.
    QVariantAnimation& animation() { return animation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(double progress);
    void finish();

    const AppNavigator& navigator_;
    QPointer<QWidget> page_;
    Entry entry_ = Entry::atOnce;
    QPointer<QWidget> leaving_;
    PageTransition arriving_;
    PageTransition leavingTransition_;
    QVariantAnimation animation_;
};

} // namespace kadro
