#pragma once
#include "Kadro2PanelUI/Components/Dialog/KadroDialogButton.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"

#include <optional>
#include <vector>

namespace kadro {

// A confirmation question in the panel's house style: title, optional message and a column of
// answers, the default first (Return), cancel buttons last (Escape). Every way out clears the
// presentation flag before the chosen button's action runs.
class KadroDialogCard {
public:
    struct Entry {
        const KadroDialogButton* button;
        bool isDefault;
        bool answersEscape;
    };

    KadroDialogCard(QString title, std::optional<QString> message, std::vector<KadroDialogButton> buttons,
                    PresentationFlag& isPresented);

    const QString& title() const { return title_; }
    // Absent when none or empty.
    std::optional<QString> shownMessage() const;
    // The column from top to bottom.
    std::vector<Entry> column() const;
    // Whether Escape needs the hidden button: no visible button answers it.
    bool needsHiddenEscape() const;

    void choose(const QString& label);
    // Return: the default button; nothing without one.
    void pressReturn();
    // Escape: every visible button that answers it would do; the first is taken. Without one the card
    // closes and runs the first cancel button's action, if any.
    void pressEscape();

private:
    void close(const KadroDialogButton* button);

    QString title_;
    std::optional<QString> message_;
    std::vector<KadroDialogButton> buttons_;
    PresentationFlag& isPresented_;
};

} // namespace kadro
