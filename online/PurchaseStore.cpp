/*
 * Keeps the player's purchases on the device and brings the cloud's copy into line with them.
 * LoadLocal fills the record and Add extends it; ReadCloudList merges the cloud's lists into it,
 * and SendRecord writes the whole record back. KeepCloudInStep drives reading and sending for as
 * long as the game runs. Two fields tie this together: confirmed_ says whether the cloud has the
 * record, and version_ lets a routine notice that the record grew while it waited. Both lists must
 * be read before a send, or the whole-record write could drop purchases made elsewhere.
 */
#include "online/PurchaseStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "online/DatabaseAccess.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"
#include "storage/GameData.h"

using engine::Json;
using engine::Log;

namespace {

// Spelled like the keys in ToJson and used as the last part of the path that ReadCloudList reads,
// so the names must change together.
const char* KindName(bool isBack) { return isBack ? "backs" : "backgrounds"; }

std::vector<std::int32_t>& ListOf(ShopPurchases& record, bool isBack) {
    return isBack ? record.backs : record.backgrounds;
}

// An id as the record holds it: a whole number in 32 bits, not negative.
std::optional<std::int32_t> IdOf(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Unsigned numbers are compared as unsigned: a value above the signed 64-bit range could turn
    // negative if read as int64. 2147483647 is accepted, 2147483648 is not.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return std::int32_t(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < 0 || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return std::int32_t(v);
}

// A stored list, or absent when the value is not a list of ids.
std::optional<std::vector<std::int32_t>> IdsOf(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::int32_t> ids;
    for (const Json& item : value) {
        std::optional<std::int32_t> id = IdOf(item);
        // One bad item rejects the whole list, which LoadLocal treats as damage; repeats are
        // merely dropped, so [3, 3, 5] gives [3, 5]. MergeFromCloud is more lenient and skips
        // single bad items.
        if (!id) return std::nullopt;
        if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    }
    return ids;
}

// Dereferences playerId, so the id must be known before this is called.
std::string PurchasesPath() { return "users/" + std::to_string(*GameData::playerId) + "/purchases"; }

bool CloudReachable() { return GameData::playerId && !FirebaseDatabaseScript::DatabaseUrl().empty(); }

// Failed counts as settled too, so that a cloud that cannot be read does not block purchases for
// good.
bool Settled(PurchaseStore::CloudList state) {
    return state == PurchaseStore::CloudList::Read || state == PurchaseStore::CloudList::Failed;
}

}  // namespace

Json ShopPurchases::ToJson() const {
    Json out = Json::object();
    out["backs"] = backs;
    out["backgrounds"] = backgrounds;
    return out;
}

bool ShopPurchases::Has(bool isBack, std::int32_t id) const {
    const std::vector<std::int32_t>& list = isBack ? backs : backgrounds;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void PurchaseStore::Reset() {
    record = {};
    folder_.clear();
    localLoaded_ = false;
    // An empty record has nothing to send, so it starts as confirmed and KeepCloudInStep stays
    // idle.
    confirmed_ = true;
    version_ = 0;
    backsCloud_ = backgroundsCloud_ = CloudList::NotAsked;
}

void PurchaseStore::LoadLocal(const std::string& folder) {
    folder_ = folder;
    localLoaded_ = true;
    const std::string path = folder + FILE_NAME;
    std::optional<std::string> text = engine::ReadFile(path);
    if (!text) return;  // nothing bought on this device yet
    std::optional<Json> stored = engine::ParseRecord(*text);
    std::optional<std::vector<std::int32_t>> backs, backgrounds;
    if (stored && stored->is_object()) {
        // A missing key reads as an empty list and is no damage; a key with something other than a
        // list of ids is.
        backs = IdsOf(stored->value("backs", Json::array()));
        backgrounds = IdsOf(stored->value("backgrounds", Json::array()));
    }
    if (!backs || !backgrounds) {
        const std::string aside = path + ".damaged";
        // Moved aside so that the next SaveLocal does not overwrite the damaged file. The record
        // in memory is left as it was.
        std::rename(path.c_str(), aside.c_str());
        Log::Error("The purchases on the device are damaged (" + path + " is kept as " + aside +
                   "): the cloud's record is used");
        confirmed_ = true;
        return;
    }
    record.backs = *backs;
    record.backgrounds = *backgrounds;
    // Only an explicit false marks the record as unsent; a missing flag or one of another type
    // counts as confirmed.
    const Json inCloud = stored->value("inCloud", Json(true));
    confirmed_ = !inCloud.is_boolean() || inCloud.get<bool>();
}

void PurchaseStore::SaveLocal() {
    if (folder_.empty()) throw std::runtime_error("the purchases have no folder to be kept in");
    Json out = record.ToJson();
    // Stored with the lists so that a purchase not yet sent is still known as unsent after a
    // restart.
    out["inCloud"] = confirmed_;
    engine::WriteFileAtomic(folder_ + FILE_NAME, out.dump());
}

// Either the purchase is in memory and on the device, or neither: when saving fails, the id and
// the flag are put back and the exception goes on to the caller. An id already owned changes
// nothing and causes no new send.
void PurchaseStore::Add(bool isBack, std::int32_t id) {
    std::vector<std::int32_t>& list = ListOf(record, isBack);
    if (std::find(list.begin(), list.end(), id) != list.end()) return;
    const bool wasConfirmed = confirmed_;
    list.push_back(id);
    confirmed_ = false;
    try {
        SaveLocal();
    } catch (const std::exception&) {
        list.pop_back();
        confirmed_ = wasConfirmed;
        throw;
    }
    // Raised after the save, so a purchase that was rolled back does not look like a newer record
    // to SendRecord or KeepCloudInStep.
    ++version_;
}

// Makes the record the union of both sides and removes nothing. With 1 and 4 on the device and 4
// and 7 in the cloud, the list becomes 1, 4, 7; the result is true because 7 is new, and
// confirmed_ turns false because the cloud lacks 1.
bool PurchaseStore::MergeFromCloud(bool isBack, const std::vector<Json>& ids) {
    std::vector<std::int32_t>& list = ListOf(record, isBack);
    std::vector<std::int32_t> cloud;
    for (const Json& value : ids) {
        std::optional<std::int32_t> id = IdOf(value);
        if (!id) {
            Log::Warning(std::string("The cloud's list of ") + KindName(isBack) + " holds " + value.dump() +
                         ", which is not an item id: it is left out");
            continue;
        }
        cloud.push_back(*id);
    }
    bool added = false;
    for (std::int32_t id : cloud)
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id), added = true;
    // What the device has and the cloud has not must still go there.
    for (std::int32_t id : list)
        if (std::find(cloud.begin(), cloud.end(), id) == cloud.end()) confirmed_ = false;
    if (added) {
        ++version_;
        try {
            SaveLocal();
        } catch (const std::exception& e) {
            // Logged and not thrown, unlike in Add: the merged ids stay usable in memory and the
            // cloud still holds them.
            Log::Error(std::string("The purchases cannot be kept on the device: ") + e.what());
        }
    }
    return added;
}

bool PurchaseStore::ReadyForPurchase() {
    if (!localLoaded_) return false;
    // Without a player id or a database address there is no list to wait for, so the device's
    // record is enough.
    if (!CloudReachable()) return true;
    return Settled(backsCloud_) && Settled(backgroundsCloud_);
}

engine::Routine PurchaseStore::ReadCloudList(bool isBack) {
    if (!CloudReachable()) {
        SetCloudList(isBack, CloudList::NotAsked);
        co_return;
    }
    // Set before the first wait, so that other routines see a read under way and wait for it
    // instead of starting their own.
    SetCloudList(isBack, CloudList::Reading);
    FirebaseDatabaseScript::ReadRequest<online::ValueList> request(PurchasesPath() + "/" + KindName(isBack),
                                                                   "");
    co_await FirebaseDatabaseScript::ReadValueList(request);
    if (request.isSuccess == true) {
        MergeFromCloud(isBack, request.value);
        // Set after the merge: whoever waits for Read finds the cloud's ids already in the record.
        SetCloudList(isBack, CloudList::Read);
    } else if (request.isAnswered) {
        // Nothing stored there (or nothing usable): the player bought nothing of this kind
        // on another device, and our record may take the node.
        MergeFromCloud(isBack, {});
        SetCloudList(isBack, CloudList::Read);
    } else {
        SetCloudList(isBack, CloudList::Failed);
    }
}

// The outcome goes through result, which must outlive the routine. It starts as Failed, so an
// early exit counts as a send worth repeating.
engine::Routine PurchaseStore::SendRecord(Sent& result) {
    result = Sent::Failed;
    std::optional<std::string> clean = online::CleanPath(PurchasesPath());
    if (!clean) co_return;
    // Taken together with the text, with no wait between them, so the number belongs to exactly
    // the record being sent.
    const std::uint64_t version = version_;
    const std::string text = record.ToText();
    Log::Info(text);
    const std::string& secret = PlayerCredential::Secret();
    const std::string query = secret.empty() ? std::string() : "auth=" + engine::Http::Escape(secret);
    std::shared_ptr<engine::HttpTask> task = engine::Http::Start(
        online::WriteOf(online::NodeUrl(FirebaseDatabaseScript::DatabaseUrl(), *clean, query), text,
                        FirebaseDatabaseScript::TimeoutMs()));
    struct CancelOnExit {
        std::shared_ptr<engine::HttpTask> task;
        ~CancelOnExit() { task->Cancel(); }
    } cancel{task};
    {
        OnlineActivity::Scope busy;
        while (!task->Done()) co_await engine::NextFrame{};
    }
    const engine::HttpResponse& response = task->Response();
    OnlineActivity::NoteAnswer(response);
    if (!response.Succeeded()) {
        std::string why = response.transferred ? "status " + std::to_string(response.status) : response.error;
        Log::Warning("The purchases " + text + " were not saved on the server: " + why);
        // A request the cloud will never take; a time-out, a limit or a server fault pass.
        const int status = response.transferred ? response.status : 0;
        // For example, 401 or 403 gives Refused, while 408, 429, 503 or no answer at all (status
        // 0) stays Failed and is tried again after a pause.
        if (status >= 400 && status < 500 && status != 408 && status != 429) result = Sent::Refused;
        co_return;
    }
    Log::Info("Value " + text + "was saved on the server");
    result = Sent::Confirmed;
    // If Add ran during the request, the cloud has the older text. confirmed_ then stays false,
    // and KeepCloudInStep sends again without a pause although this send was Confirmed.
    if (version != version_) co_return;  // a newer record is waiting to be sent
    confirmed_ = true;
    try {
        SaveLocal();
    } catch (const std::exception& e) {
        // The cloud has it; the device only forgets that it does, and sends it once more.
        Log::Error(std::string("The purchases cannot be kept on the device: ") + e.what());
    }
}

// Loops without end: it idles while the record is confirmed or the cloud is out of reach, then
// reads the lists that are not yet read, sends, and picks the next wait from the outcome.
engine::Routine PurchaseStore::KeepCloudInStep() {
    float pause = FIRST_RETRY_SECONDS;
    auto back_off = [&pause] { pause = std::min(pause * 2, MAX_RETRY_SECONDS); };
    for (;;) {
        while (confirmed_ || !CloudReachable()) co_await engine::NextFrame{};
        // The record is written whole: the cloud's lists must be in it first.
        for (bool isBack : {true, false}) {
            while (CloudListState(isBack) == CloudList::Reading) co_await engine::NextFrame{};
            // Covers both NotAsked and Failed, so a list that could not be read is asked for again
            // on each round.
            if (CloudListState(isBack) != CloudList::Read) co_await ReadCloudList(isBack);
        }
        Sent sent = Sent::Failed;
        // If either list is still unread, nothing is sent and sent stays Failed, which leads to
        // the timed retry below.
        if (CloudListState(true) == CloudList::Read && CloudListState(false) == CloudList::Read)
            co_await SendRecord(sent);
        if (sent == Sent::Confirmed) {
            pause = FIRST_RETRY_SECONDS;
            continue;
        }
        if (sent == Sent::Refused) {
            Log::Warning(
                "The cloud refuses the purchases: they are sent again with the next one or at the next "
                "start");
            // Repeating the same record would only be refused again, so the wait is for version_
            // to change, through a purchase or a merge that adds an id.
            const std::uint64_t refused = version_;
            while (version_ == refused) co_await engine::NextFrame{};
            continue;
        }
        Log::Info("The purchases are sent to the cloud again in " + std::to_string(int(pause)) + " s");
        co_await engine::WaitSeconds{pause};
        // Doubled after the wait, so the pauses run at one, two and four times
        // FIRST_RETRY_SECONDS, up to MAX_RETRY_SECONDS, until a confirmed send resets them.
        back_off();
    }
}
