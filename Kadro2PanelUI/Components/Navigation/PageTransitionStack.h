#pragma once
#include "Kadro2PanelUI/Components/Navigation/PageTransition.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kadro {

// Shows one page at a time and changes pages with the navigator's page transition: the new page
// arrives while the old one leaves, both on the panel's structural spring.
class PageTransitionStack final : public QWidget {
public:
    explicit PageTransitionStack(const AppNavigator& navigator, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }
    QWidget* leavingPage() const { return leaving_; }
    // Takes `page` over and shows it in place of the current page (which is deleted once gone).
    void showPage(QWidget* page);
    // The running change, for stepping it by hand.
    QVariantAnimation& animation() { return animation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(double progress);
    void finish();

    const AppNavigator& navigator_;
    QPointer<QWidget> page_;
    QPointer<QWidget> leaving_;
    PageTransition arriving_;
    PageTransition leavingTransition_;
    QVariantAnimation animation_;
};

} // namespace kadro
