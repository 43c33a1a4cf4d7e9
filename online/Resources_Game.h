// The catalogue of what the shop sells and the game downloads: the two price lists, the
// table backgrounds with their previews and the card backs, each a file of the cloud's file
// store mirrored below the application data folder. An item's id is its line in its price
// list and its place in its catalogue list; every file name is made from such an id, never
// from what a file or the cloud says, so no path can lead out of the data folder.
//
// Built by Network::DownloadMiniatures once the price lists are on the device. The kinds
// above the online layer learn about the purchased and chosen items through the hooks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

class Resources_Game {
public:
    enum class Type { Data = 0, BackgroundMiniature = 1, Background = 2, Back = 3 };

    // One file of the store.
    class Resource {
    public:
        Resource(Type type, std::string fileName, std::string pathRelativeFolder, int cost);

        Type type;
        std::string fileName;            // "Background_3.png"
        std::string pathRelativeFolder;  // "Backgrounds/", always ending in "/"
        int cost = 0;                    // coins; 0 for a price list
        // Absent while a download of it runs, then whether it succeeded. The frame's thread
        // only: the download's worker hands its result over through its task.
        std::optional<bool> isDownloaded;

        // RESOURCES_PATH + "/" + pathRelativeFolder (+ fileName); empty when the relative
        // path is not one of ours (it would lead out of the data folder).
        std::string PathFolder() const;
        std::string PathLocal() const;
        // The storage root + pathRelativeFolder + fileName.
        std::string PathServer() const;
        // "Backs/Back_3.png": the path below both roots.
        std::string PathRelative() const { return pathRelativeFolder + fileName; }
        bool IsExistOnDevice() const;
        // The position in the catalogue list of its type; -1 (with an error in the log)
        // for a price list or an entry that is not in the catalogue.
        int Id() const;
    };
    using ResourcePtr = std::shared_ptr<Resource>;

    // The price lists, "Data/Backgrounds" and "Data/Backs" (absent until the catalogue's
    // build starts).
    static inline ResourcePtr backgroundsData;
    static inline ResourcePtr backsData;
    // Item i at position i.
    static inline std::vector<ResourcePtr> backgrounds;
    static inline std::vector<ResourcePtr> backgroundsMiniatures;
    static inline std::vector<ResourcePtr> backs;

    // A price list has at most this many items: a larger one is damaged, not a catalogue.
    static constexpr int MAX_ITEMS = 1000;
    static constexpr int MAX_PRICE = 1000000000;

    // A catalogue entry of a picture kind, appended to the list of its type (its id is
    // the list's length before); a Data resource is made but kept in no list.
    static ResourcePtr Create(Type type, std::string fileName, std::string pathRelativeFolder, int cost);
    // "Background_" + (id + 1) + ".png" and the like.
    static std::string FileNameOf(Type type, int id);
    static std::string FolderOf(Type type);
    // The catalogue list of a picture kind (the backgrounds' for Background), or none.
    static std::vector<ResourcePtr>* ListOf(Type type);
    // The entry of that id, or none when the id is not in the catalogue.
    static ResourcePtr Find(Type type, int id);

    // The prices of a price list's text: one decimal integer per line (spaces around it
    // and an empty last line allowed). Absent for anything else: an error page, a
    // damaged or truncated file, more than MAX_ITEMS lines.
    static std::optional<std::vector<int>> ParsePriceList(std::string_view text);
    // The local copy of a price list, read and checked; absent (with the reason in *why)
    // when it is missing or damaged.
    static std::optional<std::vector<int>> ReadPriceList(const Resource& list, std::string* why = nullptr);

    // The catalogue of a kind has been built (Background or Back).
    static bool IsBuilt(Type type);
    static void SetBuilt(Type type);

    // What the kinds above do with an item: apply it to the table. True when it was
    // applied; false when its picture could not be read (the table stays as it was).
    using ApplyEvent = std::function<bool(int id)>;
    static inline ApplyEvent applyBack;
    static inline ApplyEvent applyBackground;
    // The items applied in this run, by kind (none: the table's own), set by whoever
    // applied them.
    static inline std::optional<int> appliedBack;
    static inline std::optional<int> appliedBackground;

    // For Back or Background: waits for that kind's catalogue, then starts the download of
    // every purchased item that is not on the device and applies the chosen one (BackId,
    // BackgroundId) if it is purchased and on the device - or once its download has
    // arrived. Other types do nothing.
    static engine::Routine Initialize(Type type);
    // Applies the item through the kind's hook; false when it failed.
    static bool Apply(Type type, int id);
    // The stored choice of a kind: BackId or BackgroundId, -1 when empty or not a number.
    static int ChosenId(Type type);

    // A new scene knows no catalogue yet.
    static void Reset();

private:
    static inline bool backgroundsBuilt_ = false;
    static inline bool backsBuilt_ = false;
};
