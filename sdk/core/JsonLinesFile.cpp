#include "sdk/core/JsonLinesFile.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace sdk {

std::string JsonLinesFile::Path() const { return engine::Storage::DataDir() + "/" + fileName_; }

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) const {
    const std::string path = Path();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a caller's text is replaced rather than aborting the dump.
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (out) return true;
    engine::Log::Warning("sdk: cannot append to " + path);
    return false;
}

}  // namespace sdk
