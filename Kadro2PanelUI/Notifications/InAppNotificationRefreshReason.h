#pragma once

namespace kadro {

// launch: the panel came on screen (never throttled); becameActive: the host became the active
// application (at most once per 900 s after a success).
enum class InAppNotificationRefreshReason { launch, becameActive };

} // namespace kadro
