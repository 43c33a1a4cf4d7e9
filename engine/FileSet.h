// A set of files that only mean something together (the interrupted game's table), stored
// in a folder under fixed names and replaced as one: whatever instant a crash or a kill
// stops the process at, the folder holds the old set whole or the new one whole.
//
// How: the new set is written into a staging folder of its own ("<stage>.part<pid>-<n>")
// with no flush per file, flushed once, and committed by renaming that folder to
// "<stage>.next". The committed set is then put under the fixed names beside the other
// files of the folder, one file at a time, each by a link (or a copy) renamed over the old
// file, and the committed folder is removed. Until it is removed, the committed set is the
// newest; once it is gone, the files under the fixed names are whole again. So a completed
// write leaves exactly the fixed names in the folder, as readers that know nothing of the
// staging expect, and a reader that knows it takes the first whole set of Candidates().
//
// Only POSIX calls touch the files (open, write, fdatasync, rename, link, unlink, mkdir,
// rmdir), so that a test can stop the process at any one of them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FileSet {
public:
    // File names with a leading '/', the seal last: the one file whose absence makes the
    // set no set (it is removed first and put in place last).
    FileSet(std::string folder, std::vector<std::string> names, std::string stage);

    using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes
    // Whether the set in a folder is whole (read and checked by the set's owner).
    using IsWhole = std::function<bool(const std::string& folder)>;

    // The folders that may hold the set, newest first: the committed set while there is
    // one, then the folder itself.
    std::vector<std::string> Candidates() const;

    // Replaces the set. Throws std::runtime_error, with the old set still whole, when the
    // new one cannot be written or committed. A committed set that cannot be put under the
    // fixed names stays committed (the newest, found by Candidates) and is logged; the next
    // Write or Tidy finishes it.
    void Write(const Files& files, const IsWhole& isWhole);
    // What a start does before anything else: a committed set found whole is put in place,
    // one that is not (a removal cut short) goes, and the staging folders and temporary
    // files that a killed writer left are removed. Throws when the folder cannot be changed.
    void Tidy(const IsWhole& isWhole);
    // Removes the set, the seal first, and everything staged. Missing files are no error;
    // returns false when something could not be removed.
    bool Delete();

    const std::string& Folder() const { return folder_; }
    std::string CommittedFolder() const { return folder_ + stage_ + ".next"; }

private:
    void FinishCommitted(const IsWhole& isWhole);
    void Publish(const std::string& from);
    bool RemoveSetFolder(const std::string& dir) const;
    void RemoveStaging() const;
    void RemoveTemporaries() const;

    std::string folder_;
    std::vector<std::string> names_;
    std::string stage_;
};

}  // namespace engine
