#pragma once
// Compiles a knowledge-base document given as JSON text.
#include "NorviRenameKit/Internal/KBCompiler.h"
#include "NorviRenameKit/Internal/RawKnowledgeBase.h"

#include <string>

namespace norvi::rename::testing {

inline KBCompiler::Tables compileJson(const std::string& json) {
    return KBCompiler::compile(RawKnowledgeBase::decode(json));
}

} // namespace norvi::rename::testing
