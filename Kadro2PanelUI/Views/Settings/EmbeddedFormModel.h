#pragma once
// The load state of a hosted form: loading, loaded since the last retry, the last failure, and a token
// raised by every retry that makes the web view load the form's address again. Main thread only.
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QUrl>

#include <optional>
#include <string>

namespace kadro {

class EmbeddedFormModel final : public ObservableObject {
public:
    static constexpr const char* invalidAddress = "The form address is not valid.";
    static constexpr const char* failureLog = "Settings form failed to load: ";

    // None when the text did not parse; the failure then says so.
    explicit EmbeddedFormModel(std::optional<QUrl> url);
    // The text as an address; none when it is empty or does not parse.
    static std::optional<QUrl> parsed(const QString& text);

    const std::optional<QUrl>& url() const { return url_; }
    bool isLoading() const { return isLoading_; }
    bool hasLoaded() const { return hasLoaded_; }
    const std::optional<std::string>& failure() const { return failure_; }
    int reloadToken() const { return reloadToken_; }
    // The form shows only once a page has loaded; the spinner only while loading before that.
    bool showsForm() const { return url_ && hasLoaded_; }
    bool showsSpinner() const { return isLoading_ && !hasLoaded_; }
    // Without an address there is nothing to load again.
    bool canRetry() const { return url_.has_value(); }

    void retry();
    // The web view's navigation messages.
    void navigationStarted();
    void navigationFinished();
    // A cancelled load is no failure; any other is shown and logged with `detail`.
    void navigationFailed(const std::string& description, const std::string& detail, bool cancelled);

private:
    template <class T, class V> void publish(T& member, V&& value) {
        if (member == value) return;
        objectWillChange();
        member = std::forward<V>(value);
    }

    std::optional<QUrl> url_;
    bool isLoading_ = false;
    bool hasLoaded_ = false;
    std::optional<std::string> failure_;
    int reloadToken_ = 0;
};

} // namespace kadro
