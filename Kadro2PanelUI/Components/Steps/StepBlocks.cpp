/*
 * Puts both counts into the label as they are, without clamping them.
 */
#include "Kadro2PanelUI/Components/Steps/StepBlocks.h"

namespace kadro {

QString StepBlocks::accessibleLabel() const { return QStringLiteral("Step %1 of %2").arg(current).arg(total); }

} // namespace kadro
