#pragma once
// A grey note inside a settings card, wrapping over as many lines as it needs; never dimmed.
#include <QLabel>

namespace kadro {

class SettingsNoteRow final : public QLabel {
public:
    explicit SettingsNoteRow(const QString& text, QWidget* parent = nullptr);
};

} // namespace kadro
