#pragma once
#include "NorviEditorEngine/Views/QueuedRefresh.h"

namespace kadro {

// The panel's widgets refresh through the editor's queued refresh (one for both).
class QueuedRefresh final : public norvi::editor::QueuedRefresh {
public:
    using norvi::editor::QueuedRefresh::QueuedRefresh;
};

} // namespace kadro
