/*
 * Turns typed text into timecode entries and reports a changed entry through the commit callback,
 * while observers hear of editing starting and ending.
 */
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterCoordinator.h"

#include "KadroShared/Core/Utils/EntryText.h"
#include "KadroShared/Core/Utils/TimecodeCounterEntry.h"

namespace kadro {

void TimecodeCounterCoordinator::update(QString value, Commit onCommit) {
    value_ = std::move(value);
    // An empty callback keeps the earlier one, so an update may carry the value alone.
    if (onCommit) onCommit_ = std::move(onCommit);
}

void TimecodeCounterCoordinator::setEditing(bool editing) {
    if (editing == isEditing_) return;
    objectWillChange();
    isEditing_ = editing;
}

std::optional<QString> TimecodeCounterCoordinator::reformatted(const QString& typed) {
    const auto formatted = QString::fromStdString(TimecodeCounterEntry::formatted(typed.toStdString()));
    if (formatted == typed) return std::nullopt;
    return formatted;
}

bool TimecodeCounterCoordinator::endEditing(const QString& text) {
    const std::string utf8 = text.toStdString();
    const auto entry = QString::fromStdString(TimecodeCounterEntry::carryingOverflow(EntryText::trimmed(utf8)));
    // The stored value stays as it was after a commit; only update() replaces it.
    if (entry == value_) return false;
    if (onCommit_) onCommit_(entry);
    return true;
}

} // namespace kadro
