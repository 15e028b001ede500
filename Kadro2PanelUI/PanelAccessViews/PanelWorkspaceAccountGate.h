#pragma once
// The workspace's account gate: while an account request is open the workspace is disabled and a dimmed
// cover over it (a sibling, so it stays usable) holds the sign-in card; leaving asks first.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateModel.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"

#include <QPointer>
#include <QWidget>

namespace kadro {

class PanelWorkspaceAccountGate final : public QObject {
    Q_OBJECT
public:
    // `workspace` needs a parent widget: the cover is laid over it there.
    PanelWorkspaceAccountGate(QWidget& workspace, PanelAccess& access, std::function<void()> onBackToStart);
    ~PanelWorkspaceAccountGate() override;

    PanelAccountGateModel& model() { return model_; }
    QWidget* cover() const { return cover_; }
    PanelSignInView* signInView() const { return signIn_; }
    KadroDialogModifier* dialog() const { return dialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void open();
    void close();
    void fit();

    QWidget& workspace_;
    PanelAccountGateModel model_;
    QPointer<QWidget> cover_;
    QPointer<QWidget> closing_; // the closed cover until its deferred deletion
    QPointer<PanelSignInView> signIn_;
    QPointer<KadroDialogModifier> dialog_;
    QueuedRefresh refresh_;
};

} // namespace kadro
