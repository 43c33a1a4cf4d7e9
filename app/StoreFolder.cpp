/*
 * Finds the shop's store by listing possible folders in order of preference and taking the first
 * that passes a check on disk, with an empty string for none.
 */
#include "app/StoreFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"

namespace {

bool IsStore(const std::string& folder) {
    // Both subfolders must be there, so a partial copy is passed over for the next candidate.
    return engine::Exists(folder + "/Data/Backgrounds") && engine::Exists(folder + "/Data/Backs");
}

}  // namespace

std::string FirstStoreFolder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates)
        if (!folder.empty() && IsStore(folder)) return folder;
    return {};
}

std::vector<std::string> StoreFolderCandidates() {
    std::vector<std::string> candidates;
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // For /opt/q/bin/quenlow the two parent steps give /opt/q, and so /opt/q/share/quenlow/store;
    // when the link cannot be read, this candidate is left out.
    if (!error) candidates.push_back((program.parent_path().parent_path() / "share/quenlow/store").string());
#ifdef QUENLOW_STORE_BUILD_DIR
    candidates.push_back(QUENLOW_STORE_BUILD_DIR);
#endif
#ifdef QUENLOW_STORE_INSTALL_DIR
    candidates.push_back(QUENLOW_STORE_INSTALL_DIR);
#endif
    return candidates;
}

std::string FindStoreFolder() {
    const std::string folder = FirstStoreFolder(StoreFolderCandidates());
    if (folder.empty())
        engine::Log::Warning("The shop's store is not installed: the shop has nothing to download");
    else
        engine::Log::Info("The shop's store is " + folder);
    return folder;
}
