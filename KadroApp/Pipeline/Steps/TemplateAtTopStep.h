#pragma once
// Brings the template tracks the job's routes need into the session before anything else runs: when
// some are missing, the template's tracks are imported above the session's top track. Session tracks
// that bear template track names are set aside under temporary names during the import; the template's
// copies of them are deleted afterwards and the session's tracks get their names back.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "KadroApp/Pipeline/Template/TemplateReconciliation.h"

#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <set>
#include <string>
#include <vector>

namespace kadro {

class TemplateAtTopStep : public ConfiguredStep {
public:
    static constexpr const char* placeholderName = "NORVITEMPTRACK";
    static constexpr const char* setAsideSuffix = "-zk";

    TemplateAtTopStep(ImportRow row, TemplateMaterializer materializer,
                      ImportFailurePolicy failurePolicy = ImportFailurePolicy::stopsImport)
        : ConfiguredStep("TemplateAtTop", row, failurePolicy), materializer_(std::move(materializer)) {}

    const TemplateMaterializer& materializer() const { return materializer_; }
    asio::awaitable<void> run(ImportRunContext& context) override;

private:
    struct SetAside {
        std::string original;
        std::string temporary;
    };
    // Where a reconciled import stands, for its exit paths.
    struct Reconciling {
        std::vector<SetAside> pairs;
        std::vector<std::string> beforeImport; // the session's names once the tracks were set aside
        bool landed = false;                   // the template's tracks are in the session
        bool restored = false;                 // the set-aside tracks have their names back
    };

    asio::awaitable<void> importIfMissing(std::set<std::string> required, std::string path,
                                          ImportRunContext& context);
    asio::awaitable<void> importReconciled(std::string path, TemplateReconciliation::Collisions collisions,
                                           ImportRunContext& context);
    // The reconciled import once the present tracks are set aside; when Pro Tools did not keep the
    // temporary names, the names are restored and the plain import runs instead.
    asio::awaitable<void> importBesideSetAside(std::string path, Reconciling& state,
                                               ImportRunContext& context);
    // Deletes the template's fresh copies of the set-aside tracks (they hold the names those tracks
    // get back), keeping copy folders that hold tracks the session lacked; a set-aside empty folder whose
    // copy is kept is deleted instead and leaves the pairs to restore.
    asio::awaitable<void> deleteCopies(Reconciling& state, ImportRunContext& context);
    asio::awaitable<void> importAtTop(std::string path, std::vector<ProToolsTrackInfo> above,
                                      ImportRunContext& context);
    // The plain import at the top, above the tracks read afresh.
    asio::awaitable<void> importAtTopOfSession(std::string path, ImportRunContext& context);
    asio::awaitable<void> remove(std::string track, ImportRunContext& context);
    asio::awaitable<void> restore(std::vector<SetAside> pairs, ImportRunContext& context);

    TemplateMaterializer materializer_;
};

} // namespace kadro
