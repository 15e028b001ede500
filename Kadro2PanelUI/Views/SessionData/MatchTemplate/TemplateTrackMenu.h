#pragma once
// The template-track menu of a popover: a search field above a scrolling list that starts with the
// first entry (no template track), then a failure note, the loading line, a note, or the tracks the
// search keeps. It reports picks and never closes itself.
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenuModel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kadro {

class TemplateTrackMenu final : public QWidget {
public:
    using Pick = std::function<void(const std::optional<std::string>&)>;
    static constexpr int menuWidth = 260;

    TemplateTrackMenu(const QString& firstTitle, std::optional<std::string> chosenName,
                      std::optional<std::vector<TemplateTrack>> tracks, std::optional<QString> failureText, Pick onPick,
                      QWidget* parent = nullptr);

    // New inputs while the menu is open (tracks arriving, another choice).
    void setChoice(std::optional<std::string> chosenName, std::optional<std::vector<TemplateTrack>> tracks);
    const TemplateTrackMenuModel& model() const { return model_; }

    QLineEdit* searchField() const { return search_; }
    QAbstractButton* clearButton() const { return clear_; }
    // The first entry, then one per listed track.
    const std::vector<QAbstractButton*>& entries() const { return entries_; }
    // The note or loading text under the rule, or null.
    QLabel* note() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    QAbstractButton* entry(const TemplateTrackMenuModel::Entry& e);

    TemplateTrackMenuModel model_;
    Pick onPick_;
    QLineEdit* search_;
    QAbstractButton* clear_;
    QWidget* list_;
    QVBoxLayout* rows_;
    std::vector<QAbstractButton*> entries_;
    QLabel* note_ = nullptr;
};

} // namespace kadro
