/*
 * Derives from a route's kind its place in the road and whose import settings apply.
 */
#include "Kadro2PanelUI/Navigation/AppRoute.h"

namespace kadro {

int AppRoute::order() const {
    switch (kind_) {
    case Kind::start: return 0;
    case Kind::arrangingMultiAAF: return 1;
    case Kind::analyzing:
    case Kind::visualizer: return 2;
    case Kind::sessionData: return 3;
    case Kind::splitter: return 4;
    case Kind::processing: return 5;
    }
    return 0;
}

bool AppRoute::settingsAreFromAAF(std::optional<bool> analysisIsFromAAF) const {
    switch (kind_) {
    // source_ is set here, since analyzing() is the only maker of this kind.
    case Kind::analyzing: return !source_->isProToolsSession();
    case Kind::arrangingMultiAAF:
    case Kind::start: return true;
    case Kind::visualizer:
    case Kind::sessionData:
    case Kind::splitter:
    case Kind::processing: break;
    }
    // With no analysis yet, AAF settings are assumed.
    return analysisIsFromAAF.value_or(true);
}

} // namespace kadro
