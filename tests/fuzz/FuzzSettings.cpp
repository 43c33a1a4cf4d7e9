// settings.json: any file gives settings (the defaults where it says nothing usable) and
// never ends the start.
#include <cstdint>
#include <string>

#include "app/AppSettings.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const AppSettings parsed = AppSettings::Parse(text, "fuzz");
    // The same bytes as the file the start reads.
    const std::string folder = fuzz::ScratchFolder("settings").string();
    engine::WriteFileAtomic(folder + AppSettings::FILE_NAME, text);
    const AppSettings loaded = AppSettings::Load(folder);
    if (loaded.supportMail != parsed.supportMail || loaded.helpLinks.size() != parsed.helpLinks.size())
        fuzz::Broken("the file reads otherwise than its text");
    return 0;
}
