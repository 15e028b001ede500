#pragma once
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCard.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace kadro {

class KadroDialogOverlay;

// Presents a dialog card over a page's window while the page's flag is true; owned by the page.
class KadroDialogModifier final : public QObject {
public:
    KadroDialogModifier(QWidget& page, QString title, PresentationFlag& isPresented, std::optional<QString> message,
                        std::vector<KadroDialogButton> buttons);
    ~KadroDialogModifier() override;

    // The overlay while the card is up.
    KadroDialogOverlay* overlay() const;

private:
    void refresh();

    QWidget& page_;
    PresentationFlag& isPresented_;
    KadroDialogCard card_;
    QPointer<KadroDialogOverlay> overlay_;
    QueuedRefresh refresh_;
};

// Presents the dialog over `page` while `isPresented` is true. The returned modifier is a child of `page`.
KadroDialogModifier* kadroDialog(QWidget& page, const QString& title, PresentationFlag& isPresented,
                                 std::optional<QString> message, std::vector<KadroDialogButton> buttons);

} // namespace kadro
