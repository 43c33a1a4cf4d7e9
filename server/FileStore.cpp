/*
 * Serves regular files from one folder over HTTP. Open fixes the folder as a canonical path,
 * Resolve turns a request's relative path into a canonical file path and checks that it lies below
 * that root, and Serve streams the result. An empty root_ means that nothing is served. Serve only
 * reads root_, so Open has to come first.
 */
#include "server/FileStore.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "server/DatabaseApi.h"

namespace cloud {

namespace fs = std::filesystem;

namespace {

std::string ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> TYPES = {
        {".png", "image/png"},         {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".json", "application/json"}, {".txt", "text/plain"}, {".mp4", "video/mp4"},
        {".webm", "video/webm"},       {".ogg", "audio/ogg"},  {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},
    };
    // The extension is matched as written, so .PNG gets the default type.
    const auto found = TYPES.find(file.extension().string());
    return found == TYPES.end() ? "application/octet-stream" : found->second;
}

// Compares whole segments between slashes: "a/../b" climbs, "a..b" does not.
bool Climbs(std::string_view relative) {
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

constexpr size_t READ_CHUNK = 64 * 1024;

}  // namespace

bool FileStore::Open(const std::string& folder, std::string* error) {
    // Cleared first, so that a failed Open leaves nothing served instead of the former folder.
    root_.clear();
    if (folder.empty()) return true;
    std::error_code failure;
    // Resolve compares this path component by component with canonical file paths, so links and
    // relative parts have to be resolved here too.
    fs::path root = fs::canonical(folder, failure);
    if (failure || !fs::is_directory(root, failure)) {
        if (error) *error = "the store folder " + folder + " is not a folder";
        return false;
    }
    root_ = std::move(root);
    return true;
}

std::optional<fs::path> FileStore::Resolve(std::string_view relative) const {
    if (root_.empty() || relative.empty()) return std::nullopt;
    // A zero byte would end the name early in the system calls, which would then see another path
    // than the one checked.
    if (relative.find('\0') != std::string_view::npos || Climbs(relative)) return std::nullopt;
    std::error_code failure;
    // Joining an absolute path would replace root_ altogether, so relative_path strips leading
    // slashes first. A missing file makes canonical fail, which ends as none.
    const fs::path file = fs::canonical(root_ / fs::path(relative).relative_path(), failure);
    if (failure) return std::nullopt;
    // Inside means the root's components are the file's first ones ("/store-other" is
    // not inside "/store").
    auto [rootEnd, fileAt] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    // The root has to be used up with at least one component left over, so the folder itself does
    // not count as a file inside it.
    if (rootEnd != root_.end() || fileAt == file.end()) return std::nullopt;
    if (!fs::is_regular_file(file, failure)) return std::nullopt;
    return file;
}

void FileStore::Serve(const httplib::Request& req, httplib::Response& res) const {
    const std::string_view relative =
        std::string_view(req.path).substr(std::char_traits<char>::length(MOUNT));
    if (Climbs(relative)) return DatabaseApi::Error(res, 403, "Forbidden");
    const auto file = Resolve(relative);
    if (!file) return DatabaseApi::Error(res, 404, "Not found");
    std::error_code failure;
    const auto size = fs::file_size(*file, failure);
    // Shared with the provider below, which runs after Serve has returned and needs the file still
    // open.
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    if (failure || !*stream) return DatabaseApi::Error(res, 404, "Not found");
    // Streamed in chunks: the tutorial video need not sit in memory, and a HEAD request
    // gets the length without a read.
    res.set_content_provider(static_cast<size_t>(size), ContentType(*file),
                             [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char buffer[READ_CHUNK];
                                 stream->seekg(static_cast<std::streamoff>(offset));
                                 // Sends at most 64 KiB per call; the library calls again with a
                                 // later offset until the promised size is reached. If nothing can
                                 // be read, returning false breaks off the answer.
                                 stream->read(buffer,
                                              static_cast<std::streamsize>(std::min(length, READ_CHUNK)));
                                 const auto got = stream->gcount();
                                 if (got <= 0) return false;
                                 return sink.write(buffer, static_cast<size_t>(got));
                             });
}

}  // namespace cloud
