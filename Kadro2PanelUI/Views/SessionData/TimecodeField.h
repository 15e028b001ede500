#pragma once
// The start-timecode entry: four two-digit segments separated by colons, on a faint rounded field.
#include "Kadro2PanelUI/Views/SessionData/TimecodeFieldModel.h"

#include <QWidget>

#include <array>

class QLineEdit;

namespace kadro {

class TimecodeField final : public QWidget {
public:
    TimecodeField(const QString& value, TimecodeFieldModel::Commit onCommit, QWidget* parent = nullptr);
    ~TimecodeField() override;

    // The stored text; shown again when it differs from the last one.
    void setValue(const QString& value);
    QLineEdit* segment(int index) const { return segments_[index]; }
    const TimecodeFieldModel& model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void edited(int index, const QString& text);
    void show();

    TimecodeFieldModel model_;
    QString value_;
    std::array<QLineEdit*, 4> segments_{};
};

} // namespace kadro
