#pragma once
// The layout every settings row but the note and the divider shares: the label (with an optional hint
// under it) at the left, the row's control at the right.
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace kadro {

class SettingsRowFrame : public QWidget {
public:
    // `trailing` (taken over, may be null) is the row's control.
    SettingsRowFrame(const QString& label, std::optional<QString> hint, int minHeight, QWidget* trailing,
                     QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const std::optional<QString>& hint() const { return hint_; }
    QWidget* trailing() const { return trailing_; }
    QLabel* hintLabel() const { return hintLabel_; }
    bool isRowEnabled() const { return isEnabled(); }
    void setRowEnabled(bool isEnabled) { applyEnabled(*this, isEnabled); }

    // Makes this frame the whole face of `button` (a row that is one button): it fills the button and
    // leaves every click to it.
    void fill(QWidget& button);

    // Draws `row` at 35 % and lets it take no input (its controls disabled) while not enabled.
    static void applyEnabled(QWidget& row, bool isEnabled);
    // The opacity `row` is drawn at.
    static double opacityOf(const QWidget& row);

private:
    QString label_;
    std::optional<QString> hint_;
    QWidget* trailing_;
    QLabel* hintLabel_ = nullptr;
};

} // namespace kadro
