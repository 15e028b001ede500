#pragma once
// The code step: the six cells over an invisible code field, the message, Verify, the resend link and
// the way back to the sign-up form.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace kadro {

class PanelAuthCard;
class PanelCodeCells;
class PlateButton;

class PanelVerifyCodeView final : public QWidget {
public:
    PanelVerifyCodeView(PanelAccess& access, std::string email, std::function<void()> onBack,
                        QWidget* parent = nullptr);

    PanelVerifyCodeModel& model() { return model_; }
    QLineEdit* codeField() const { return field_; }
    PlateButton* verifyButton() const { return verify_; }
    QPushButton* resendLink() const { return resend_; }
    QPushButton* backLink() const { return back_; }
    QLabel* message() const { return message_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PanelVerifyCodeModel model_;
    QLineEdit* field_;
    PanelCodeCells* cells_;
    QLabel* message_;
    PlateButton* verify_;
    QWidget* spinner_;
    QPushButton* resend_;
    QPushButton* back_;
    QueuedRefresh refresh_;
};

} // namespace kadro
