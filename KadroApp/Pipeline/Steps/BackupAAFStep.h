#pragma once
// When the settings ask for it, imports every AAF of the job once more, unchanged and as new tracks,
// under a folder track "Original AAF (Norvi Backup)".
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "NorviProToolsKit/Models/PTSLSessionImport.h"

#include <string>

namespace kadro {

class BackupAAFStep final : public ConfiguredStep {
public:
    static constexpr const char* folderName = "Original AAF (Norvi Backup)";

    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;

    // The fixed request of one backup import; the user's session-data options are not used.
    static norvi::protools::PTSLSessionImport request(std::string aafPath);
};

} // namespace kadro
