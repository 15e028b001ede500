#pragma once
// The handle-size entry's typing rules: digits only; the text goes to the owner on submit and on focus
// loss, and a refused text gives way to the stored value. The text is rewritten from the stored value
// only when that value changes.
#include <QString>

#include <cstdint>
#include <functional>

namespace kadro {

class HandleSizeFieldModel {
public:
    // True when the owner took the text.
    using Commit = std::function<bool(const QString&)>;

    HandleSizeFieldModel(std::int64_t value, Commit onCommit)
        : value_(value), text_(QString::number(value)), onCommit_(std::move(onCommit)) {}

    const QString& text() const { return text_; }
    std::int64_t value() const { return value_; }

    // The stored value; the text follows only when it differs from the last one.
    void setValue(std::int64_t value);
    // The box's text after an edit: everything but numbers is dropped.
    void setText(const QString& text);
    void commit();

private:
    std::int64_t value_;
    QString text_;
    Commit onCommit_;
};

} // namespace kadro
