/*
 * Shows the state of a diagnostics export as a button, a busy bar and an error card. A click asks
 * for a folder and passes the answer to the model; the model's changes then come back through
 * refresh(), which is the one place that updates the widgets. The card's visibility runs through
 * errorShown_, and closing the card clears the model's message.
 */
#include "Kadro2PanelUI/Views/Settings/PanelDiagnosticsExportButton.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace kadro {

PanelDiagnosticsExportButton::PanelDiagnosticsExportButton(std::shared_ptr<DiagnosticsExportModel> model,
                                                           QWidget* parent)
    : QWidget(parent), model_(model ? std::move(model) : std::make_shared<DiagnosticsExportModel>()),
      button_(new QPushButton(DiagnosticsExportModel::buttonTitle, this)), spinner_(new QProgressBar(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(spinner_);
    row->addStretch(1);
    spinner_->setRange(0, 0); // busy
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(48, 8);

    // The chooser is read at the click, so one set after construction is used. A cancelled choice
    // reaches the model as an empty optional.
    connect(button_, &QPushButton::clicked, this, [this] { model_->start(chooser_(window())); });
    modelRefresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    // Any way out of the card clears the message.
    flagRefresh_ = std::make_unique<QueuedRefresh>(errorShown_, this, [this] {
        if (!errorShown_.isPresented()) model_->dismissError();
    });
    refresh();
}

// The card watches the flag, a member: it goes first.
PanelDiagnosticsExportButton::~PanelDiagnosticsExportButton() { delete errorCard_.data(); }

std::optional<std::filesystem::path> PanelDiagnosticsExportButton::chooseFolder(QWidget* parent) {
    QFileDialog chooser(parent, DiagnosticsExportModel::chooserMessage);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setLabelText(QFileDialog::Accept, DiagnosticsExportModel::chooserPrompt);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(chooser.selectedFiles().front().toStdString());
}

// isHidden() tells whether the bar itself was hidden, so the answer is right even while the window
// is not on screen, where isVisible() would be false.
bool PanelDiagnosticsExportButton::isSpinning() const { return !spinner_->isHidden(); }

void PanelDiagnosticsExportButton::refresh() {
    button_->setEnabled(model_->canExport());
    spinner_->setVisible(model_->exporting());
    const auto& message = model_->errorMessage();
    // refresh() can run many times for one message; the pointer check keeps that to one card.
    if (message && !errorCard_) {
        // The action holds its own reference to the model, so it does not rely on this widget.
        KadroDialogButton ok{DiagnosticsExportModel::errorButton, KadroDialogButton::Role::cancel, true,
                             [model = model_] { model->dismissError(); }};
        errorCard_ = kadroDialog(*this, DiagnosticsExportModel::errorTitle, errorShown_,
                                 QString::fromStdString(*message), {ok});
        errorShown_.set(true);
    } else if (!message && errorCard_) {
        errorShown_.set(false);
        // Deleting the card empties the QPointer, so the next error can build a new card.
        delete errorCard_.data();
    }
}

} // namespace kadro
