/*
 * Translates a job's plan from project names to the names its tracks bear in the session.
 * Movements go through the import renames alone, while track renames also look at the live names,
 * which take precedence.
 */
#include "KadroApp/Pipeline/Movements/JobMovements.h"

#include "KadroApp/Pipeline/Movements/MovementPlanner.h"

namespace kadro {
namespace {

// Null means the track was not renamed; otherwise the pointer reaches into the map and lasts as
// long as its entry.
const std::string* renamedName(const JobMovements::RenamedForImport& renamed, const std::string& name) {
    auto it = renamed.find(name);
    return it == renamed.end() ? nullptr : &it->second;
}

} // namespace

std::vector<ClipMovement> JobMovements::movements(const ImportJob& job,
                                                  const RenamedForImport& renamedForImport) {
    auto out = MovementPlanner::movements(job.original, job.edited);
    for (auto& m : out) {
        // Each name is looked up once, so a new name that is itself a key in the map is not
        // translated again.
        if (const auto* n = renamedName(renamedForImport, m.sourceTrackName)) m.sourceTrackName = *n;
        if (const auto* n = renamedName(renamedForImport, m.targetTrackName)) m.targetTrackName = *n;
    }
    return out;
}

std::vector<JobMovements::Rename> JobMovements::renames(const ImportJob& job,
                                                        const RenamedForImport& renamedForImport,
                                                        const LiveNames& liveNames) {
    std::vector<Rename> out;
    for (const auto& t : job.scopedEdited().tracks) {
        const auto* renamed = renamedName(renamedForImport, t.proToolsName);
        auto live = liveNames.find(t.id);
        const std::string& current =
            live != liveNames.end() ? live->second : (renamed ? *renamed : t.proToolsName);
        // A planned name lands; the name a collision gave for the import stands only for a track that
        // keeps the AAF's name.
        const std::string& wanted = renamed && t.name == t.proToolsName ? *renamed : t.name;
        // If "Dialog" was imported as "Dialog.1", an edited name of "DX" gives a rename from
        // "Dialog.1" to "DX", while an unchanged "Dialog" gives none. An empty current name leaves
        // nothing to rename from.
        if (!current.empty() && current != wanted) out.push_back({t.id, current, wanted});
    }
    return out;
}

} // namespace kadro
