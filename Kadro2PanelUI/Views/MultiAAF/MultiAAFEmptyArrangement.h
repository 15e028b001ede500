#pragma once
#include <QWidget>

namespace kadro {

// The list's placeholder while no AAF is arranged.
class MultiAAFEmptyArrangement final : public QWidget {
public:
    explicit MultiAAFEmptyArrangement(QWidget* parent = nullptr);
};

} // namespace kadro
