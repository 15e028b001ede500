#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

namespace kadro {

// The daemon's fixed packaging and the paths both ends derive from it.
struct Kadro2Wire {
    Kadro2Wire() = delete;

    static const quillon::PanelDaemonPackaging& packaging();
    static const quillon::PanelPaths& paths();
};

} // namespace kadro
