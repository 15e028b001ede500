#pragma once
// The "Or" divider and the round logo button that starts the browser sign-in, or, while it runs, a
// spinner and the hint to finish in the browser.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButtonModel.h"

#include <QAbstractButton>
#include <QWidget>

namespace kadro {

class PanelGoogleButton final : public QWidget {
public:
    PanelGoogleButton(PanelAccess& access, PanelGoogleButtonModel::ErrorLine error, QWidget* parent = nullptr);

    PanelGoogleButtonModel& model() { return model_; }
    QAbstractButton* logoButton() const { return logo_; }

private:
    void refresh();

    PanelGoogleButtonModel model_;
    QAbstractButton* logo_;
    QWidget* waiting_;
    QueuedRefresh refresh_;
};

} // namespace kadro
