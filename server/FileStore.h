// The file store: a folder served read-only under "/store/", the local stand-in for the
// hosted bucket (backgrounds, card backs, price lists, the tutorial video). GET sends a
// file, HEAD only its Content-Length. Only regular files inside the folder are served:
// "..", in any encoding, is refused, and every path is resolved with its symbolic links
// before its place is checked, so a link that leads out of the folder serves nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

namespace cloud {

class FileStore {
public:
    static constexpr const char* MOUNT = "/store/";

    // folder "" serves nothing. Fails when the folder is given but is not a folder.
    bool Open(const std::string& folder, std::string* error);
    // req.path starts with MOUNT; the library has already decoded its percent escapes.
    void Serve(const httplib::Request& req, httplib::Response& res) const;
    // The file a path below the mount point names, when it is a regular file inside the
    // folder; none otherwise.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace cloud
