// Files and folders for the layers above (saved games, parameters, downloads). Paths are
// plain UTF-8 strings; nothing here knows the application data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The whole file, or absent when it cannot be read (missing, a folder, a FIFO, no
// permission). Only regular files are read, and opening never blocks.
std::optional<std::string> ReadFile(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

// A file that may be at most maxBytes long: a longer one is not read past maxBytes + 1, so
// a damaged file of gigabytes costs no more than a good one.
enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
struct BoundedRead {
    ReadStatus status = ReadStatus::Unreadable;
    std::string bytes;  // the content when Ok
};
BoundedRead ReadFileAtMost(const std::string& path, std::size_t maxBytes);

// Replaces the file's content atomically: the data goes to a temporary file in the same
// folder, is flushed to the disk, and is renamed over the file. A crash or a power cut
// leaves either the old content or the new one, never half a file. Throws
// std::runtime_error (the file is untouched and no temporary file is left) on failure.
// `mode` is the new file's permission bits (less the process's umask): 0600 keeps a
// secret from other users of the machine.
void WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode = 0666);

// The lines of a text: LF, CR and CRLF all end a line (files copied between platforms
// arrive with any of them); a last line without a line end still counts, and nothing after
// the last line end does.
std::vector<std::string> SplitLines(std::string_view text);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its missing parents; true when the folder exists afterwards.
bool MakeDirs(const std::string& path);
// Removes a file or an empty folder; true when nothing is left at the path afterwards.
bool Remove(const std::string& path);
// Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> ListDir(const std::string& path);

}  // namespace engine
