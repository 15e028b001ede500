/*
 * Edits a name against name_, the last one supplied by the owner, and reports only a real
 * difference. Return and loss of focus both run commit(), which leaves name_ as it is; only
 * setName() replaces it.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/InlineNameField.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <QKeyEvent>

namespace kadro {

InlineNameField::InlineNameField(const std::string& name, bool isProminent, Commit onCommit, QWidget* parent)
    : QLineEdit(QString::fromStdString(name), parent), name_(name), onCommit_(std::move(onCommit)) {
    setPlaceholderText("Name");
    setFrame(false);
    setFont(PanelFont::of(TextStyle::body, isProminent ? QFont::DemiBold : QFont::Normal));
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
    PanelColors::keepPanelPalette(*this);
    // With the cursor at the start, a name too long for the field shows its beginning, not its
    // end.
    setCursorPosition(0);
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

void InlineNameField::setName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    setText(QString::fromStdString(name));
    setCursorPosition(0);
}

// With the name "Kick", " Snare " gives "Snare", while " Kick " and "  " give nothing.
std::optional<std::string> InlineNameField::committed(const std::string& text, const std::string& name) {
    const std::string trimmed(UnicodeText::trimmed(text));
    if (trimmed.empty() || trimmed == name) return std::nullopt;
    return trimmed;
}

void InlineNameField::commit() {
    const std::string typed = text().toStdString();
    // committed() answers blank and unchanged text alike, so blank is tested first: only then is
    // the shown name put back.
    if (std::string(UnicodeText::trimmed(typed)).empty()) {
        setText(QString::fromStdString(name_));
        return;
    }
    if (auto name = committed(typed, name_); name && onCommit_) onCommit_(*name);
}

void InlineNameField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The text is restored before the focus goes, because clearFocus() leads to
        // focusOutEvent() and commit(), which would otherwise hand over the abandoned text.
        setText(QString::fromStdString(name_));
        clearFocus();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InlineNameField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    commit();
}

} // namespace kadro
