#pragma once
// The onboarding tour in a sheet, modal to the panel, of 960 × 640: Close (also Escape) above the hosted page,
// a spinner while it loads and a line when it fails. The page's "kadro" link with "skip_onboarding"
// closes the sheet; other app links are ignored.
#include "Kadro2PanelUI/Components/WebPageView.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace kadro {

class PanelOnboardingPageSheet final : public QDialog {
public:
    static constexpr const char* failedText = "The tour could not load right now.";

    PanelOnboardingPageSheet(QUrl url, std::function<void()> onClose, QWidget* parent = nullptr,
                             std::chrono::milliseconds timeout = WebPageView::defaultTimeout);

    WebPageView::LoadState state() const { return state_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* failureLabel() const { return failed_; }
    QWidget* spinner() const { return spinner_; }
    WebPageView* page() const { return page_; }

    // What an app link of the page does: "skip_onboarding" anywhere in it closes the sheet.
    void appLink(const QUrl& link);

    void reject() override; // Escape and Close

private:
    void setState(WebPageView::LoadState state);

    std::function<void()> onClose_;
    WebPageView::LoadState state_ = WebPageView::LoadState::loading;
    QPushButton* close_;
    QWidget* spinner_;
    QLabel* failed_;
    WebPageView* page_;
};

} // namespace kadro
