#pragma once
// The process-wide "PanelAccountGateLeave" notice: the root view posts it when the user asks to leave
// the workflow while an account request is open; the account gate answers it.
#include <QObject>

namespace kadro {

class PanelAccountGateLeave final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* name = "PanelAccountGateLeave";

    static PanelAccountGateLeave& center();
    static void post() { Q_EMIT center().posted(); }

Q_SIGNALS:
    void posted();

private:
    PanelAccountGateLeave() = default;
};

} // namespace kadro
