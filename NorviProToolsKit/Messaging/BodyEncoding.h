#pragma once
// Records nested in request bodies are encode-only, like the bodies: these write them as JSON values.
#include "NorviProToolsKit/Envelope/BodyMessage.h"

#include <vector>

namespace norvi::protools {

template <BodyMessage R> kadro::Json encodeObject(const R& record) {
    kadro::KeyedEncoder e;
    encodeFields(e, record);
    return std::move(e.json());
}

template <BodyMessage R> kadro::Json encodeObjects(const std::vector<R>& records) {
    kadro::Json list = kadro::Json::array();
    for (const auto& record : records)
        list.push_back(encodeObject(record));
    return list;
}

} // namespace norvi::protools
