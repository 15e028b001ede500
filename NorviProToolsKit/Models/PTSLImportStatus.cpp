#include "NorviProToolsKit/Models/PTSLImportStatus.h"

#include "NorviProToolsKit/Envelope/PTSLTaskStatus.h"

#include "KadroShared/Core/Utils/NumberText.h"

namespace norvi::protools {

bool PTSLImportStatus::isTerminal() const {
    using S = PTSLTaskStatus;
    const auto known = taskStatusOfWireNumber(status);
    return known && (*known == S::completed || *known == S::failed || *known == S::completedWithBadResponse ||
                     *known == S::failedWithBadErrorResponse);
}

std::string PTSLImportStatus::statusName() const {
    if (const auto known = taskStatusOfWireNumber(status)) return std::string(kadro::enumText(*known));
    return "UNRECOGNIZED(" + kadro::decimalText(status) + ")";
}

std::string PTSLImportStatus::description() const {
    return statusName() + " " + kadro::decimalText(progress) + "%";
}

} // namespace norvi::protools
