#pragma once
// The root view's import-run dialogs: the refusal dialog over the panel while the run holds a refusal
// (closing it clears the refusal), and the run confirmation card in the middle of the workflow sheet
// while the model holds a confirmation and the sheet shows a screen.
#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace kadro {

class KadroDialogModifier;
class PanelImportRunModel;
class PresentationFlag;

class PanelRunDialogs final {
public:
    static constexpr const char* refusalTitle = "The import did not start";

    // `panel` holds the refusal dialog and is the context of its queued calls; `sheet` holds the card.
    PanelRunDialogs(PanelImportRunModel& run, QWidget& panel, QDialog& sheet);
    // The refusal dialog observes the flag held here: it goes first.
    ~PanelRunDialogs();
    PanelRunDialogs(const PanelRunDialogs&) = delete;
    PanelRunDialogs& operator=(const PanelRunDialogs&) = delete;

    void refreshRefusal();
    void refreshConfirmation(bool sheetShowsScreen);

private:
    PanelImportRunModel& run_;
    QWidget& panel_;
    QDialog& sheet_;
    std::unique_ptr<PresentationFlag> refusalFlag_;
    QPointer<KadroDialogModifier> refusalDialog_; // a child of the panel
    QPointer<QWidget> card_;
    std::optional<RunConfirmation> drawnConfirmation_;
    std::optional<std::string> drawnRefusal_;
};

} // namespace kadro
