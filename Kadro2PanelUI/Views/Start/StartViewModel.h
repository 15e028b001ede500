#pragma once
// Where the start screen's choices lead: AAF files to their analysis or arrangement, the open session
// or a session file to the analysis of a Pro Tools session. Holds no screen state. Main thread.
#include "Kadro2PanelUI/Navigation/AppRoute.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kadro {

class AppNavigator;

class StartViewModel final : public ObservableObject {
public:
    using Navigate = std::function<void(AppRoute)>;

    explicit StartViewModel(Navigate navigate) : navigate_(std::move(navigate)) {}

    // A navigation through `navigator`, held weakly: once it is gone, nothing happens.
    static Navigate navigating(const std::shared_ptr<AppNavigator>& navigator);

    // Keeps the files whose extension is "aaf" in any case, in order and with repeats: one goes to its
    // analysis, several to the arrangement, none nowhere.
    void importAAFs(const std::vector<std::filesystem::path>& urls) const;
    void useCurrentSession() const;
    void openExistingSession(const std::filesystem::path& url) const;

private:
    Navigate navigate_;
};

} // namespace kadro
