// The saved game's reader and its check, in memory: any set of files either fails with an
// error or gives a table the check accepts, and such a table writes back to the same bytes
// and reads back as itself.
#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "engine/Log.h"
#include "storage/Saving.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

Saving::FileSource Source(const std::map<std::string, std::string>& files) {
    return [&files](const std::string& name) {
        engine::BoundedRead read;
        auto it = files.find(name);
        if (it == files.end()) {
            read.status = engine::ReadStatus::Missing;
        } else if (it->second.size() > Saving::MAX_FILE_BYTES) {
            read.status = engine::ReadStatus::TooLarge;
        } else {
            read.status = engine::ReadStatus::Ok;
            read.bytes = it->second;
        }
        return read;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false);
    const std::map<std::string, std::string> files = fuzz::SplitFiles(data, size);
    Saving::SavedGame game;
    try {
        game = Saving::Parse(Source(files));
    } catch (const std::runtime_error&) {
        return 0;  // refused: the expected end of almost every input
    }
    std::map<std::string, std::string> written;
    for (const auto& [name, bytes] : Saving::Serialize(game)) written[name] = bytes;
    Saving::SavedGame again;
    try {
        again = Saving::Parse(Source(written));
    } catch (const std::exception& e) {
        fuzz::Broken(e.what());
    }
    for (const auto& [name, bytes] : Saving::Serialize(again))
        if (written[name] != bytes) fuzz::Broken("a saved game does not read back as it was written");
    return 0;
}
