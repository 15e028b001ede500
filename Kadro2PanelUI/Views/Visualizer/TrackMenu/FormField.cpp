/*
 * Edits one line of text and passes it to the caller's binding only in cleaned form. Each text
 * change runs through `changed`, which either writes the value or replaces the field's text and
 * lets the resulting second change do the writing.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormField.h"

#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

FormField::FormField(const QString& placeholder, Binding<std::string> text, std::size_t limit, bool digitsOnly,
                     std::function<void()> onSubmit, QWidget* parent)
    : QLineEdit(parent), text_(std::move(text)), limit_(limit), digitsOnly_(digitsOnly) {
    setPlaceholderText(placeholder);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(PanelFont::of(TextStyle::body));
    label_ink::plainField(*this, form_look::primary());
    setMinimumWidth(200);
    // Set before the signal is connected, so the starting text is shown uncleaned and is not
    // written back to the binding.
    setText(QString::fromStdString(text_.get()));
    connect(this, &QLineEdit::textChanged, this, &FormField::changed);
    connect(this, &QLineEdit::returnPressed, this, [run = std::move(onSubmit)] {
        if (run) run();
    });
}

// Filters before it cuts, so dropped characters don't use up the limit: "1a23" with limit 2 and
// digits only becomes "123", then "12".
std::string FormField::cleaned(const std::string& text, std::size_t limit, bool digitsOnly) {
    std::string kept = text;
    if (digitsOnly) {
        std::u32string digits;
        for (char32_t c : QString::fromStdString(text).toStdU32String())
            if (UnicodeText::isNumeric(c)) digits.push_back(c);
        kept = QString::fromStdU32String(digits).toStdString();
    }
    return std::string(UnicodeText::leadingCharacters(kept, limit));
}

void FormField::changed(const QString& now) {
    const std::string value = now.toStdString();
    const std::string clean = cleaned(value, limit_, digitsOnly_);
    if (clean != value) {
        setText(QString::fromStdString(clean)); // changes once more; that value is clean
        return;
    }
    text_.set(clean);
}

} // namespace kadro
