#pragma once
// The sign-in screen: header, the sign-up or sign-in form (or the code step) in its card, the browser
// sign-in block and the footer with the optional leave button. Thin over PanelSignInModel. Its first
// show fades the header, the fields, the primary button and the switch row in as they rise into place,
// one after another; later, rows that a change of step brings (the name row, the confirmation, the
// offers, the code step or the form) fade in on the switch spring.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInModel.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kadro {

class EntranceRise;
class FadeVisibility;
struct Motion;
class PanelAuthCard;
class PanelFitRow;
class PanelGoogleButton;
class PanelTabMonitor;
class PlateButton;

class PanelSignInView final : public QWidget {
public:
    PanelSignInView(PanelAccess& access, QString leaveTitle, std::function<void()> onLeave,
                    QWidget* parent = nullptr);
    ~PanelSignInView() override;

    PanelSignInModel& model() { return model_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QLabel* message() const { return message_; }
    QLineEdit* field(PanelSignInModel::Field field) const { return fields_.at(field); }
    PlateButton* primaryButton() const { return primary_; }
    QPushButton* switchButton() const { return switchButton_; }
    QPushButton* showPasswordsButton() const { return eye_; }
    QAbstractButton* leaveButton() const { return leave_; }
    PanelFitRow* nameRow() const { return nameRow_; }
    PanelFitRow* switchRow() const { return switchRow_; }
    PanelGoogleButton* googleButton() const { return google_; }
    PanelVerifyCodeView* verifyView() const { return verify_; }
    // The entrance: the spring of each row, the delay between rows, how far below its place a row starts.
    static constexpr norvi::editor::EditorSpring entranceSpring{0.4, 0.88};
    static constexpr double entranceStagger = 0.04;
    static constexpr double entranceRise = 8;
    static constexpr norvi::editor::EditorSpring switchSpring{0.35, 0.86};
    // The rows' entrances: title, subtitle (with the title), fields, primary button, switch row.
    const std::vector<std::unique_ptr<EntranceRise>>& entrance() const { return entrance_; }
    // The fade of a row that the last change of step brought, if it has one.
    EntranceRise* switchFade(QWidget* row) const;
    // The message line's fade in and out: the default animation, 0.35 s ease-in-out.
    static const Motion& messageMotion();
    FadeVisibility& messageFade() const { return *messageFade_; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildForm(QWidget* parent);
    QWidget* buildFields(QWidget* parent);
    QWidget* buildFooter(QWidget* parent, const QString& leaveTitle);
    QLineEdit* makeField(PanelSignInModel::Field field, const QString& placeholder, QWidget* parent);
    void refresh();
    void refreshMessage();
    void refreshFields();
    void refreshStep();
    // Fades in the rows that `change` (a change of step after the first show) makes appear.
    void fadeInAppearing(const std::vector<QWidget*>& wereHidden);

    PanelSignInModel model_;
    std::function<void()> onLeave_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* formCard_ = nullptr;
    QWidget* cardSlot_ = nullptr;
    QWidget* fieldsBlock_ = nullptr;
    QPointer<PanelVerifyCodeView> verify_;
    std::map<PanelSignInModel::Field, QLineEdit*> fields_;
    PanelFitRow* nameRow_ = nullptr;
    QWidget* confirmRow_ = nullptr;
    QWidget* confirmDivider_ = nullptr;
    QPushButton* eye_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* forgot_ = nullptr;
    QWidget* offersRow_ = nullptr;
    QCheckBox* offers_ = nullptr;
    PlateButton* primary_ = nullptr;
    QWidget* spinner_ = nullptr;
    PanelGoogleButton* google_ = nullptr;
    PanelFitRow* switchRow_ = nullptr;
    QLabel* switchPrompt_ = nullptr;
    QPushButton* switchButton_ = nullptr;
    QAbstractButton* leave_ = nullptr;
    PanelTabMonitor* tabMonitor_ = nullptr;
    QueuedRefresh refresh_;
    QueuedRefresh accessRefresh_;
    std::vector<std::unique_ptr<EntranceRise>> entrance_;
    std::map<QWidget*, std::unique_ptr<EntranceRise>> switchFades_;
    std::optional<PanelSignInModel::Screen> shownScreen_; // the step the last refresh drew
    std::unique_ptr<FadeVisibility> messageFade_;
};

} // namespace kadro
