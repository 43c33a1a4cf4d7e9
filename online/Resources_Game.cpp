/*
 * Keeps the catalogue in static lists where an item's position is its id, and turns its entries
 * into checked paths on the device. Entries are created in id order, then SetBuilt releases
 * Initialize, which waits for that flag frame by frame. Initialize reads the kind's price list,
 * walks the purchases, fills in their costs, downloads missing pictures and applies the chosen one
 * through the hook. Failures come back as empty paths, absent values or -1 rather than exceptions,
 * so callers must test for them.
 */
#include "online/Resources_Game.h"

#include <algorithm>
#include <charconv>

#include "engine/Files.h"
#include "engine/Log.h"
#include "online/FirebaseStorageScript.h"
#include "online/Network.h"
#include "online/PurchaseStore.h"
#include "storage/Files.h"
#include "table/Constants.h"

using engine::Log;

namespace {

// A relative path of ours: names joined by "/", none empty, none "." or "..", nothing a
// file system could read as a root, a drive or a device. Whatever reaches a path passes
// here first.
bool IsSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(at, slash - at);
        if (name.empty() || name == "." || name == "..") return false;
        // Read as unsigned, so bytes of non-ASCII names, negative in a signed char, do not count
        // as control characters.
        for (unsigned char c : name)
            if (c < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
        // "Backs/Back_3.png": the first slash is at 5, so the next name starts at 6; that name
        // runs to the end at 16, and 17 ends the loop.
        at = slash + 1;
    }
    return true;
}

bool IsKind(Resources_Game::Type type) {
    return type == Resources_Game::Type::Back || type == Resources_Game::Type::Background;
}

bool IsBeingDownloaded(const Resources_Game::Resource& resource) {
    // Downloads are matched by relative path, not by object, so another entry with the same path
    // counts as the same download.
    const std::vector<std::string> running = FirebaseStorageScript::Downloading();
    return std::find(running.begin(), running.end(), resource.PathRelative()) != running.end();
}

// Fetches the item (or waits for the download already under way), then applies it if it
// is still the one the player chose: a chosen item whose file had been lost comes back by
// itself.
engine::Routine ApplyWhenArrived(Resources_Game::Type type, int id, Resources_Game::ResourcePtr resource) {
    // The routine holds its own ResourcePtr, so the entry outlives a Reset that empties the lists
    // during the wait.
    if (IsBeingDownloaded(*resource)) {
        while (IsBeingDownloaded(*resource)) co_await engine::NextFrame{};
    } else {
        co_await FirebaseStorageScript::DownloadFile(resource);
    }
    // Both conditions are tested after the wait: the download may have failed, and the player may
    // have chosen another item meanwhile.
    if (resource->IsExistOnDevice() && Resources_Game::ChosenId(type) == id) Resources_Game::Apply(type, id);
}

}  // namespace

Resources_Game::Resource::Resource(Type type, std::string fileName, std::string pathRelativeFolder, int cost)
    : type(type),
      fileName(std::move(fileName)),
      pathRelativeFolder(std::move(pathRelativeFolder)),
      cost(cost) {}

std::string Resources_Game::Resource::PathFolder() const {
    // The last character is cut off first because IsSafeRelative refuses a path that ends in a
    // slash.
    if (!IsSafeRelative(
            pathRelativeFolder.empty() ? "" : pathRelativeFolder.substr(0, pathRelativeFolder.size() - 1)))
        return {};
    return Constants::RESOURCES_PATH + "/" + pathRelativeFolder;
}

std::string Resources_Game::Resource::PathLocal() const {
    // The folder's final slash is checked separately: "Backs" + "Back_3.png" would give
    // "BacksBack_3.png", which IsSafeRelative accepts.
    if (pathRelativeFolder.empty() || pathRelativeFolder.back() != '/' || !IsSafeRelative(PathRelative())) {
        Log::Error("The resource path " + PathRelative() + " leads out of the data folder: it is not used");
        return {};
    }
    return Constants::RESOURCES_PATH + "/" + PathRelative();
}

std::string Resources_Game::Resource::PathServer() const {
    Network* network = Network::Instance();
    std::string root = network ? network->storageRoot : std::string();
    // An empty root stays empty, so without a Network the result is the bare relative path and
    // does not begin with a slash.
    if (!root.empty() && root.back() != '/') root += '/';
    return root + PathRelative();
}

bool Resources_Game::Resource::IsExistOnDevice() const {
    const std::string path = PathLocal();
    return !path.empty() && engine::Exists(path) && !engine::IsDirectory(path);
}

int Resources_Game::Resource::Id() const {
    std::vector<ResourcePtr>* list = type == Type::Data ? nullptr : ListOf(type);
    if (!list) {
        Log::Error("Type of the resource is not valid");
        return -1;
    }
    // Compares addresses, so a separate Resource with equal fields is not found.
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    Log::Error("The resource " + PathRelative() + " is not in the catalogue");
    return -1;
}

Resources_Game::ResourcePtr Resources_Game::Create(Type type, std::string fileName,
                                                   std::string pathRelativeFolder, int cost) {
    auto resource =
        std::make_shared<Resource>(type, std::move(fileName), std::move(pathRelativeFolder), cost);
    // A Data resource has no list, so the returned pointer is its only owner here.
    if (std::vector<ResourcePtr>* list = ListOf(type)) list->push_back(resource);
    return resource;
}

std::string Resources_Game::FileNameOf(Type type, int id) {
    // Ids count from 0 and file names from 1: id 2 of Back gives "Back_3.png". Previews and full
    // backgrounds share a name and differ only in their folder.
    return (type == Type::Back ? "Back_" : "Background_") + std::to_string(id + 1) + ".png";
}

std::string Resources_Game::FolderOf(Type type) {
    switch (type) {
        case Type::Data:
            return "Data/";
        case Type::BackgroundMiniature:
            return "Backgrounds/Miniatures/";
        case Type::Background:
            return "Backgrounds/";
        case Type::Back:
            return "Backs/";
    }
    return {};
}

std::vector<Resources_Game::ResourcePtr>* Resources_Game::ListOf(Type type) {
    switch (type) {
        case Type::BackgroundMiniature:
            return &backgroundsMiniatures;
        case Type::Background:
            return &backgrounds;
        case Type::Back:
            return &backs;
        default:
            return nullptr;
    }
}

Resources_Game::ResourcePtr Resources_Game::Find(Type type, int id) {
    std::vector<ResourcePtr>* list = ListOf(type);
    if (!list || id < 0 || std::size_t(id) >= list->size()) return nullptr;
    return (*list)[std::size_t(id)];
}

std::optional<std::vector<int>> Resources_Game::ParsePriceList(std::string_view text) {
    std::vector<int> prices;
    for (const std::string& raw : engine::SplitLines(text)) {
        std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) {
            // Only an empty line at the very end is a line end and not an item.
            prices.push_back(-1);
            continue;
        }
        std::size_t last = raw.find_last_not_of(" \t");
        int price = -1;
        auto [end, error] = std::from_chars(raw.data() + first, raw.data() + last + 1, price);
        // The number must fill the trimmed line, so "12x" fails, as does a value too large for
        // int. A written "-1" is refused here too, which keeps -1 free to mark blank lines.
        if (error != std::errc() || end != raw.data() + last + 1 || price < 0 || price > MAX_PRICE)
            return std::nullopt;
        prices.push_back(price);
    }
    while (!prices.empty() && prices.back() == -1) prices.pop_back();
    if (prices.empty() || prices.size() > std::size_t(MAX_ITEMS)) return std::nullopt;
    // A -1 still present is a blank line between prices: "10", "", "20" is refused, since skipping
    // it would shift the ids after it.
    if (std::find(prices.begin(), prices.end(), -1) != prices.end()) return std::nullopt;
    return prices;
}

std::optional<std::vector<int>> Resources_Game::ReadPriceList(const Resource& list, std::string* why) {
    const std::string path = list.PathLocal();
    std::optional<std::string> text = path.empty() ? std::nullopt : engine::ReadFile(path);
    if (!text) {
        if (why) *why = "there is no " + path;
        return std::nullopt;
    }
    std::optional<std::vector<int>> prices = ParsePriceList(*text);
    if (!prices && why) *why = path + " is not a price list";
    return prices;
}

bool Resources_Game::IsBuilt(Type type) {
    return type == Type::Back ? backsBuilt_ : type == Type::Background ? backgroundsBuilt_ : false;
}

void Resources_Game::SetBuilt(Type type) {
    if (type == Type::Back) backsBuilt_ = true;
    if (type == Type::Background) backgroundsBuilt_ = true;
}

int Resources_Game::ChosenId(Type type) {
    const std::string stored =
        Files::ReadParam(type == Type::Back ? Files::Param::BackId : Files::Param::BackgroundId);
    int id = -1;
    auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), id);
    // The whole text must be one number that fits in an int: "3" gives 3, while "3a" and "" give
    // -1.
    if (stored.empty() || error != std::errc() || end != stored.data() + stored.size() || id < 0) return -1;
    return id;
}

bool Resources_Game::Apply(Type type, int id) {
    const ApplyEvent& apply = type == Type::Back ? applyBack : applyBackground;
    // A hook that has not been set counts as a failed apply.
    return apply && apply(id);
}

engine::Routine Resources_Game::Initialize(Type type) {
    // Must come before the wait: IsBuilt is always false for the other types, so the loop would
    // never end.
    if (!IsKind(type)) co_return;
    while (!IsBuilt(type)) co_await engine::NextFrame{};
    const ResourcePtr& priceList = type == Type::Back ? backsData : backgroundsData;
    std::string why;
    std::optional<std::vector<int>> prices = priceList ? ReadPriceList(*priceList, &why) : std::nullopt;
    if (!prices) {
        Log::Error("The purchased items cannot be set up: " + why);
        co_return;
    }
    const int chosen = ChosenId(type);
    const bool isBack = type == Type::Back;
    // A copy, so a change to the record during the loop cannot disturb the iteration.
    const std::vector<std::int32_t> purchased =
        isBack ? PurchaseStore::record.backs : PurchaseStore::record.backgrounds;
    for (std::int32_t p : purchased) {
        ResourcePtr resource = Find(type, p);
        // Find refuses a negative id, so the cast after it only sees valid positions. The price
        // list may be shorter than the catalogue, hence the second test.
        if (!resource || std::size_t(p) >= prices->size()) {
            Log::Warning("The purchased item " + std::to_string(p) + " is not in the catalogue");
            continue;
        }
        resource->cost = (*prices)[std::size_t(p)];
        if (!resource->IsExistOnDevice()) {
            if (Network* network = Network::Instance()) {
                // The chosen item goes to ApplyWhenArrived even if its download is running,
                // because that routine waits for it; the others start only when no download of the
                // same path is under way.
                if (p == chosen)
                    network->StartRoutine(ApplyWhenArrived(type, p, resource));
                else if (!IsBeingDownloaded(*resource))
                    network->StartRoutine(FirebaseStorageScript::DownloadFile(resource));
            }
        } else if (p == chosen && (isBack ? appliedBack : appliedBackground) != p) {
            // Reached only if this id is not the one applied already; an empty optional differs
            // from every id, so the first pass applies.
            Apply(type, p);
        }
    }
}

// Clearing the built flags makes a later Initialize wait for the new catalogue, and clearing the
// applied ids lets the chosen item be applied again. The hooks stay set.
void Resources_Game::Reset() {
    backgroundsData.reset();
    backsData.reset();
    backgrounds.clear();
    backgroundsMiniatures.clear();
    backs.clear();
    backgroundsBuilt_ = backsBuilt_ = false;
    appliedBack.reset();
    appliedBackground.reset();
}
