#pragma once
// A group of a settings page: an optional header, the rows on a rounded plate with hairlines between
// them, and an optional footnote under the plate. A section holding only a footnote shows no plate.
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kadro {

class SettingsFootnote;

class SettingsFormSection : public QWidget {
public:
    explicit SettingsFormSection(std::optional<QString> header = std::nullopt, QWidget* parent = nullptr);

    // Takes the row over.
    SettingsFormSection& addRow(QWidget* row);
    // Takes the widget over as a row without the plate: no padding, no fill, the section's full width.
    SettingsFormSection& addBareRow(QWidget* row);
    SettingsFormSection& setFootnote(SettingsFootnote* footnote);

    const std::optional<QString>& header() const { return header_; }
    SettingsFootnote* footnote() const { return footnote_; }

private:
    class Plate;

    std::optional<QString> header_;
    Plate* plate_;
    QVBoxLayout* rows_;
    SettingsFootnote* footnote_ = nullptr;
};

} // namespace kadro
