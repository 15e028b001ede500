/*
 * Filters typed text and settles it against the stored value on commit.
 */
#include "Kadro2PanelUI/Views/SessionData/HandleSizeFieldModel.h"

namespace kadro {

void HandleSizeFieldModel::setValue(std::int64_t value) {
    if (value == value_) return;
    value_ = value;
    text_ = QString::number(value);
}

void HandleSizeFieldModel::setText(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isNumber()) digits += c;
    text_ = digits;
}

void HandleSizeFieldModel::commit() {
    // Accepted text stays as typed, such as "0250", until a different value is set. Without a
    // callback the text reverts.
    if (onCommit_ && onCommit_(text_)) return;
    text_ = QString::number(value_);
}

} // namespace kadro
