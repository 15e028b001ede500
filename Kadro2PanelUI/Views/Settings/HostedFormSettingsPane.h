#pragma once
// A settings page that shows a form of the hosted form service: the form stays invisible until its first
// page has loaded (then fades in), a small spinner shows meanwhile, and a failure shows its message over
// the form with "Try again". The address is loaded as given: the panel adds nothing to it.
#include <QWidget>

#include <memory>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

namespace kadro {

class EmbeddedFormModel;
class EmbeddedFormWebView;
class QueuedRefresh;

class HostedFormSettingsPane final : public QWidget {
public:
    static constexpr const char* failureTitle = "Couldn't load the form.";

    explicit HostedFormSettingsPane(const QString& urlString, QWidget* parent = nullptr);
    ~HostedFormSettingsPane() override;

    EmbeddedFormModel& model() const { return *model_; }
    EmbeddedFormWebView* webView() const { return webView_; } // none without an address
    QWidget* spinner() const { return spinner_; }
    QWidget* failureColumn() const { return failure_; }
    QLabel* failureText() const { return failureText_; }
    QAbstractButton* tryAgain() const { return tryAgain_; }
    // The form's opacity now (0 transparent, 1 opaque).
    double formOpacity() const;

private:
    void refresh();
    QWidget* makeFailureColumn();

    std::shared_ptr<EmbeddedFormModel> model_;
    EmbeddedFormWebView* webView_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QVariantAnimation* fadeAnimation_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failureText_ = nullptr;
    QAbstractButton* tryAgain_ = nullptr;
    bool formShown_ = false;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
