#pragma once
// The splitter screen's state. Observers hear of changes to the mode, the outputs, the expanded output
// and the message; the other properties are plain state the screen reads when it redraws. Bound to the
// main thread: create it with `makeMainBound`.
#include "Kadro2PanelUI/Core/Models/Splitter/SplitMode.h"
#include "Kadro2PanelUI/Core/Models/Splitter/SplitPlanning.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class SplitterModel : public ObservableObject {
public:
    SplitterModel() = default;
    SplitterModel(const SplitterModel&) = delete;
    SplitterModel& operator=(const SplitterModel&) = delete;

    SplitMode mode() const { return mode_; }
    void setMode(SplitMode mode);
    const std::vector<SplitOutput>& outputs() const { return outputs_; }
    void setOutputs(std::vector<SplitOutput> outputs);
    const std::optional<Uuid>& expandedID() const { return expandedID_; }
    void setExpandedID(std::optional<Uuid> id);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);

    const std::map<ClipCategory, SplitPlanning::Count>& counts() const { return counts_; }
    void setCounts(std::map<ClipCategory, SplitPlanning::Count> counts);
    const std::string& baseName() const { return baseName_; }
    void setBaseName(std::string name);
    bool currentSessionAvailable() const { return currentSessionAvailable_; }
    void setCurrentSessionAvailable(bool available);
    bool importsTemplateTracks() const { return importsTemplateTracks_; }
    void setImportsTemplateTracks(bool imports);

private:
    SplitMode mode_ = SplitMode::oneSession;
    std::vector<SplitOutput> outputs_;
    std::optional<Uuid> expandedID_;
    std::optional<std::string> message_;
    std::map<ClipCategory, SplitPlanning::Count> counts_;
    std::string baseName_;
    bool currentSessionAvailable_ = false;
    bool importsTemplateTracks_ = false;
};

} // namespace kadro
