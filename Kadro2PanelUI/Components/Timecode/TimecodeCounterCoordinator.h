#pragma once
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QString>

#include <functional>
#include <optional>

namespace kadro {

// What the timecode counter does with its text: digits shift in while typing, the entry is carried
// and committed when editing ends, only when it differs from the owner's value. The owner keeps the
// value; the field shows it again once editing is over.
class TimecodeCounterCoordinator final : public ObservableObject {
public:
    using Commit = std::function<void(const QString&)>;

    TimecodeCounterCoordinator(QString value, Commit onCommit)
        : value_(std::move(value)), onCommit_(std::move(onCommit)) {}

    const QString& value() const { return value_; }
    // The owner's new value (and commit callback, when given), on every update from the owner.
    void update(QString value, Commit onCommit = {});
    bool isEditing() const { return isEditing_; }
    void setEditing(bool editing);

    // The text to show after the user changed it to `typed`; none when it stays as typed.
    static std::optional<QString> reformatted(const QString& typed);
    // Ends editing with the field's text: commits the carried entry when it differs from the value.
    // Returns whether it committed.
    bool endEditing(const QString& text);

private:
    QString value_;
    Commit onCommit_;
    bool isEditing_ = false;
};

} // namespace kadro
