// What the fuzz targets share: inputs that hold several files, and a folder of their own.
//
// An input of several files is a text of sections: a line "=== NAME" starts the file NAME
// (a name like "/Card3.json"), and the bytes up to the next such line are its content
// (without the line break that ends them). Bytes before the first such line are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

inline std::map<std::string, std::string> SplitFiles(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> files;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view MARK = "=== ";
    std::size_t at = text.starts_with(MARK) ? 0 : text.find("\n=== ");
    while (at != std::string_view::npos) {
        std::size_t nameStart = at + (text[at] == '\n' ? 1 : 0) + MARK.size();
        std::size_t nameEnd = text.find('\n', nameStart);
        std::string name(text.substr(
            nameStart, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - nameStart));
        if (nameEnd == std::string_view::npos) {
            files[name] = "";
            break;
        }
        std::size_t next = text.find("\n=== ", nameEnd);
        std::size_t contentStart = nameEnd + 1;
        files[name] = std::string(text.substr(
            contentStart, next == std::string_view::npos ? std::string_view::npos : next - contentStart));
        at = next;
    }
    return files;
}

// The inverse, for seeds: the files as one input.
inline std::string JoinFiles(const std::map<std::string, std::string>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) out += "=== " + name + "\n" + bytes + "\n";
    return out;
}

// A folder of the process's own in memory (or the temporary folder), made once.
inline const std::filesystem::path& ScratchFolder(const char* what) {
    static const std::filesystem::path folder = [what] {
        std::filesystem::path root =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path f =
            root / (std::string("quenlow-fuzz-") + what + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(nullptr), ignored);
        });
        return f;
    }();
    return folder;
}

// A broken promise of the code under test: the fuzzer reports it as a crash.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
