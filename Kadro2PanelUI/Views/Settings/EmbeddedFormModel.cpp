/*
 * Keeps the load state that the navigation calls report, and announces each change before it is
 * made, so observers must read the new values afterwards.
 */
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormModel.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

EmbeddedFormModel::EmbeddedFormModel(std::optional<QUrl> url) : url_(std::move(url)) {
    if (!url_) failure_ = invalidAddress;
}

std::optional<QUrl> EmbeddedFormModel::parsed(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

void EmbeddedFormModel::retry() {
    // One notice covers all three writes, and the raised token makes every retry a change.
    objectWillChange();
    failure_.reset();
    hasLoaded_ = false;
    ++reloadToken_;
}

void EmbeddedFormModel::navigationStarted() {
    // `hasLoaded_` is left alone, so following a link inside a loaded form neither hides it nor
    // brings back the spinner.
    publish(isLoading_, true);
    publish(failure_, std::optional<std::string>());
}

void EmbeddedFormModel::navigationFinished() {
    publish(isLoading_, false);
    publish(hasLoaded_, true);
}

void EmbeddedFormModel::navigationFailed(const std::string& description, const std::string& detail, bool cancelled) {
    if (cancelled) return;
    publish(isLoading_, false);
    publish(failure_, std::optional<std::string>(description));
    Log::general().error(failureLog + detail);
}

} // namespace kadro
