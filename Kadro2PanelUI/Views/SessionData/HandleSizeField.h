#pragma once
// The handle-size entry: a small box of milliseconds followed by "ms".
#include "Kadro2PanelUI/Views/SessionData/HandleSizeFieldModel.h"

#include <QWidget>

class QLineEdit;

namespace kadro {

class HandleSizeField final : public QWidget {
public:
    HandleSizeField(std::int64_t value, HandleSizeFieldModel::Commit onCommit, QWidget* parent = nullptr);
    ~HandleSizeField() override;

    void setValue(std::int64_t value);
    QLineEdit* box() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void show();

    HandleSizeFieldModel model_;
    QLineEdit* box_ = nullptr;
};

} // namespace kadro
