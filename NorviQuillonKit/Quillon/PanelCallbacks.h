#pragma once
#include "NorviQuillonKit/Quillon/PanelContext.h"
#include "NorviQuillonKit/Quillon/PanelHostDictionary.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// The host dictionary of one panel instance, read once; a key that is missing or of another kind
// gives its default.
class PanelCallbacks {
public:
    explicit PanelCallbacks(PanelHostDictionary dictionary);

    std::uint32_t instanceID() const { return instanceID_; }               // "instanceID", else 4294967295
    const std::string& panelType() const { return panelType_; }            // "panelType"
    const std::string& identityName() const { return identityName_; }      // "identityName"
    std::uint32_t identityProductID() const { return identityProductID_; } // "identityProductID", else 0
    const PanelHostDictionary& dictionary() const { return dictionary_; }

    // The instance's context: lines go to the host's "log" callable (looked up at each line), drag
    // payloads come from the plug-in.
    PanelContext context(std::shared_ptr<PanelTaskHandler> taskHandler) const;

private:
    const PanelHostFunction* block(const std::string& key) const;
    void log(const std::string& line) const;
    std::optional<std::string> makeDragPayload(const PanelDragClip& clip) const;

    PanelHostDictionary dictionary_;
    std::uint32_t instanceID_;
    std::string panelType_;
    std::string identityName_;
    std::uint32_t identityProductID_;
};

} // namespace quillon
