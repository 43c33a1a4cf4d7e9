// The switches of what the solver does for the player: the quiet line that says when the
// deal on the table can no longer be won (on unless switched off), and proven winnable deals
// for the winning-deal share (off unless switched on). The parameter file's lines are a
// format other installations read, so these live in a small file of their own,
// "winnable.json" in the data folder: {"winnableLine": true, "provenDeals": false}.
#pragma once

#include <string>

class WinnableOptions {
public:
    static bool LineOn() { return _lineOn; }
    static bool ProvenDealsOn() { return _provenDealsOn; }
    // Each write replaces the file atomically; a file that cannot be written is logged and
    // the switch still holds for this run.
    static void SetLineOn(bool on);
    static void SetProvenDealsOn(bool on);

    // Reads the file of the data folder the parameter file lives in. A missing file gives the
    // defaults; a file that is not an object of flags is logged as a warning, and each member
    // that is missing or not a flag keeps its default.
    static void Load();
    // The defaults, nothing read: a fresh scene before its data folder is known.
    static void Reset();
    // Where the file is (empty while the data folder is unknown).
    static std::string Path();

    static constexpr const char* FILE_NAME = "winnable.json";
    static constexpr bool DEFAULT_LINE_ON = true;
    static constexpr bool DEFAULT_PROVEN_DEALS_ON = false;

private:
    static void Save();

    static inline bool _lineOn = DEFAULT_LINE_ON;
    static inline bool _provenDealsOn = DEFAULT_PROVEN_DEALS_ON;
};
