#include "Kadro2PanelUI/Views/Root/PanelLeave.h"

namespace kadro {

std::string PanelLeave::leaveLabel(long long itemCount, std::string_view itemNoun) {
    return "Clear " + std::to_string(itemCount) + " " + std::string(itemNoun) + (itemCount == 1 ? "" : "s") +
           " and Leave";
}

} // namespace kadro
