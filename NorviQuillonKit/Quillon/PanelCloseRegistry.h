#pragma once
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>

namespace quillon {

// The actions a panel's views want run when its hosting widget goes; bound to the main thread.
class PanelCloseRegistry {
public:
    // Outside any hosting widget: one registry that nothing ever runs.
    static const std::shared_ptr<PanelCloseRegistry>& processDefault();
    // "file:line" of a call site, one identity however often the site runs.
    static std::string callSiteKey(const std::source_location& site);

    // Replaces an action stored under the same identity.
    void onClose(const std::string& id, std::function<void()> action);
    // Runs every action once, then forgets them.
    void run();
    std::size_t count() const { return registered_.size(); }

private:
    std::map<std::string, std::function<void()>> registered_;
};

} // namespace quillon
