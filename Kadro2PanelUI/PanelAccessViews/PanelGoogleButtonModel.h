#pragma once
// The browser sign-in block: waiting while the user finishes in the browser; it clears its owner's
// message line when it starts and writes its failure there.
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

class PanelGoogleButtonModel final : public ObservableObject {
public:
    using ErrorLine = std::function<void(std::optional<std::string>)>;

    static constexpr const char* hint = "Finish signing in with Google in your browser.";

    PanelGoogleButtonModel(PanelAccess& access, ErrorLine error);

    bool isWaiting() const { return isWaiting_; }
    void open();

private:
    asio::awaitable<void> signIn(PanelAccess& access, std::weak_ptr<void> alive);
    void setWaiting(bool waiting);

    PanelAccess& access_;
    ErrorLine error_;
    bool isWaiting_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace kadro
