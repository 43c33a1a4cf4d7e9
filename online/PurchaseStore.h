// The player's purchases: the item ids of the card backs and the table backgrounds bought,
// in the order bought. The cloud keeps them as one record, users/ID/purchases, that the
// shop writes whole; the device keeps the same record in the data folder, so that what was
// paid for is never lost:
//
// - A purchase is written to the device (atomically) before its coins are taken: a crash
//   or a lost network after the payment cannot lose the item.
// - The record goes to the cloud only once the cloud's own lists have been read (or found
//   absent) and merged in, so a whole-record write never drops an earlier purchase; it is
//   sent again, with a growing pause, until the cloud has confirmed it, in this run or in
//   a later one (the device remembers whether the cloud has the latest record).
//
// Everything here runs on the frame's thread; the cloud's answers are polled once per frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Routine.h"

// "Shop.Purchases": stored with its fields in this order, {"backs":[0,3],"backgrounds":[2]}.
struct ShopPurchases {
    std::vector<std::int32_t> backs;
    std::vector<std::int32_t> backgrounds;

    engine::Json ToJson() const;
    std::string ToText() const { return ToJson().dump(); }
    bool Has(bool isBack, std::int32_t id) const;
};

class PurchaseStore {
public:
    static constexpr const char* FILE_NAME = "/purchases.json";
    // The cloud's read of a kind's list: not asked yet, under way, read (a list, or nothing
    // stored: the player bought nothing of that kind), or failed (the cloud did not answer).
    enum class CloudList { NotAsked, Reading, Read, Failed };
    // Pauses between sends of a record the cloud has not confirmed: doubled each time.
    static constexpr float FIRST_RETRY_SECONDS = 2;
    static constexpr float MAX_RETRY_SECONDS = 60;

    static inline ShopPurchases record;

    // Reads the device's record from folder + FILE_NAME (missing: nothing bought yet on
    // this device). A damaged file is logged and kept aside as FILE_NAME + ".damaged", so
    // that the next write does not destroy what may still be read from it by hand.
    static void LoadLocal(const std::string& folder);
    static bool LocalLoaded() { return localLoaded_; }

    // Adds the id to its kind's list and stores the record on the device. Throws
    // std::runtime_error when it cannot be stored: the list is then as it was, and
    // nothing must be paid. Adding an id that is there already changes nothing.
    static void Add(bool isBack, std::int32_t id);

    // The list read from the cloud: ids not on the device yet are appended in the cloud's
    // order, ids that are not numbers or not in 32 bits are left out (and logged).
    // Returns whether anything was added.
    static bool MergeFromCloud(bool isBack, const std::vector<engine::Json>& ids);
    static void SetCloudList(bool isBack, CloudList state) {
        (isBack ? backsCloud_ : backgroundsCloud_) = state;
    }
    static CloudList CloudListState(bool isBack) { return isBack ? backsCloud_ : backgroundsCloud_; }

    // A purchase may be made: the device's record has been read, and each cloud list has
    // been read, found absent or failed to arrive (or cannot be asked: no player id, no
    // database). Until then the first purchase of a run waits.
    static bool ReadyForPurchase();
    // The cloud has confirmed the latest record.
    static bool Confirmed() { return confirmed_; }

    // Reads users/ID/purchases/backs (or backgrounds) and merges it; the routine's result
    // is in CloudListState.
    static engine::Routine ReadCloudList(bool isBack);
    // Runs for the whole scene on the Network object: whenever the device's record is
    // newer than the cloud's, reads the lists that could not be read, merges them, sends
    // the whole record and waits for the cloud's answer, again after a pause until it is
    // confirmed. A cloud that refuses the write (a request it will never take, as one
    // without the player's credential) is asked again with the next purchase or at the next
    // start, not every minute.
    static engine::Routine KeepCloudInStep();

    // A new scene: nothing read, nothing known.
    static void Reset();

private:
    static void SaveLocal();
    enum class Sent { Confirmed, Failed, Refused };
    static engine::Routine SendRecord(Sent& result);

    static inline std::string folder_;
    static inline bool localLoaded_ = false;
    static inline bool confirmed_ = true;
    // Counts the changes of the record, so that a confirmation of an older record does not
    // mark a newer one as in the cloud.
    static inline std::uint64_t version_ = 0;
    static inline CloudList backsCloud_ = CloudList::NotAsked;
    static inline CloudList backgroundsCloud_ = CloudList::NotAsked;
};
