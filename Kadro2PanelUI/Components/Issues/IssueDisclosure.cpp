/*
 * Flips the expanded flag and words the tooltip and accessible value to match.
 */
#include "Kadro2PanelUI/Components/Issues/IssueDisclosure.h"

namespace kadro {

void IssueDisclosure::toggle() {
    if (!canExpand()) return;
    // Announced before the flip: an observer that reads the state during this call still sees the
    // old one.
    objectWillChange();
    isExpanded_ = !isExpanded_;
}

QString IssueDisclosure::toolTip() const {
    return isExpanded_ ? QStringLiteral("Hide the list") : QStringLiteral("Show the tracks and clips");
}

QString IssueDisclosure::accessibleValue() const {
    return isExpanded_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
}

} // namespace kadro
