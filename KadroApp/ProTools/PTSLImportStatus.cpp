#include "KadroApp/ProTools/PTSLImportStatus.h"

#include "NorviProToolsKit/Envelope/PTSLTaskStatus.h"

#include "KadroShared/Core/Utils/NumberText.h"

namespace kadro {

bool PTSLImportStatus::isTerminal() const {
    using S = norvi::protools::PTSLTaskStatus;
    const auto known = norvi::protools::taskStatusOfWireNumber(status);
    return known && (*known == S::completed || *known == S::failed || *known == S::completedWithBadResponse ||
                     *known == S::failedWithBadErrorResponse);
}

std::string PTSLImportStatus::statusName() const {
    if (const auto known = norvi::protools::taskStatusOfWireNumber(status))
        return std::string(enumText(*known));
    return "UNRECOGNIZED(" + decimalText(status) + ")";
}

std::string PTSLImportStatus::description() const {
    return statusName() + " " + decimalText(progress) + "%";
}

} // namespace kadro
