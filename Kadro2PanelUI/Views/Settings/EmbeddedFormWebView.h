#pragma once
// The web view of a hosted form: loads the form's address as given, in the forms' persistent profile, with
// the window's background and a dark colour scheme put into every page; reports its navigation to the
// model and loads the address again when the model's reload token moves. Links that want a new window go
// to the desktop; no second view opens.
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <memory>

class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace kadro {

class EmbeddedFormModel;

class EmbeddedFormWebView final : public QWidget {
public:
    static constexpr std::chrono::milliseconds timeout{60000};

    EmbeddedFormWebView(QUrl url, std::shared_ptr<EmbeddedFormModel> model, QWidget* parent = nullptr);
    ~EmbeddedFormWebView() override;

    // "#rrggbb" of the window background.
    static QString windowBackgroundHex();
    // The script put into each page's main frame at document start.
    static QString styleScript();

    QWebEngineView* webView() const { return webView_; }
    int servedToken() const { return servedToken_; }
    // Loads the address again when the model's token differs from the one served.
    void update();

private:
    void load();
    void loadingChanged(const QWebEngineLoadingInfo& info);

    QUrl url_;
    std::shared_ptr<EmbeddedFormModel> model_;
    QWebEngineView* webView_ = nullptr;
    QTimer* timeout_ = nullptr;
    int servedToken_ = -1;
};

} // namespace kadro
