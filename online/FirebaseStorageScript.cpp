/*
 * Fetches catalogue files and the tutorial video from the file store, in routines that start a
 * request and look at it once per frame. DownloadFile counts itself in, makes the folder, waits
 * for a turn, downloads to a staging file, checks that file with IsWhole and renames it into
 * place. Its counts and its request are held by local objects, so they are put right on each way
 * out. The shared counters have no lock and rely on the routines running on the frame's thread.
 * The video goes its own way, without a count, a turn or a check of its content.
 */
#include "online/FirebaseStorageScript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "online/Network.h"
#include "online/OnlineActivity.h"
#include "table/Constants.h"

using engine::Log;

namespace {

constexpr const char* NO_INTERNET = "This text should be displayed if no Internet";
// Appended to the store's root for the request. GetTutorialVideo spells the matching local path
// itself, so a new name has to be changed in both places.
constexpr const char* VIDEO_PATH = "Resources/Tutorial.mp4";

// The relative paths of the downloads under way, and how many are on the web workers.
std::vector<std::string> downloading;
int inFlight = 0;

// Holds a place among the downloads under way for as long as it lives.
class Counted {
public:
    explicit Counted(std::string relative) : relative_(std::move(relative)) {
        ++FirebaseStorageScript::filesDownloading;
        downloading.push_back(relative_);
    }
    ~Counted() {
        --FirebaseStorageScript::filesDownloading;
        // The same path can be in the list twice. Erasing one match per object keeps the other
        // download's entry.
        auto it = std::find(downloading.begin(), downloading.end(), relative_);
        if (it != downloading.end()) downloading.erase(it);
    }
    // A copy would count out a second time in its destructor and drive filesDownloading below the
    // true number.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    std::string relative_;
};

// A turn on the web workers.
class Turn {
public:
    explicit Turn(int& inFlight) : inFlight_(inFlight) { ++inFlight_; }
    ~Turn() { --inFlight_; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    int& inFlight_;
};

// As a local of a routine it cancels the request when the routine is destroyed in the middle of
// its wait, not just when it returns.
struct CancelOnExit {
    std::shared_ptr<engine::HttpTask> task;
    ~CancelOnExit() {
        if (task) task->Cancel();
    }
};

// With an answer the status tells the reason, as in "status 404"; without one there is no status
// to show and the transfer's error text is used.
std::string WhyFailed(const engine::HttpResponse& response) {
    return response.transferred ? "status " + std::to_string(response.status) : response.error;
}

// A name no other download uses at the same moment (the same file may be asked for twice).
std::string StagingPath(const std::string& local) {
    // The counter runs on across all files: two requests for a.png may get a.png.download0 and
    // a.png.download1. RemoveLeftovers recognises exactly this form, so the two must change
    // together.
    static unsigned counter = 0;
    return local + FirebaseStorageScript::STAGING_SUFFIX + std::to_string(counter++);
}

// Gives -1 for a file that is missing or cannot be measured, which no real length equals.
std::int64_t FileLength(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return error ? -1 : std::int64_t(size);
}

}  // namespace

void FirebaseStorageScript::Awake() { RegisterSingleton(); }

void FirebaseStorageScript::Start() {
    StartRoutine(GetTutorialVideo());
    // The catalogue and the player's purchases are fetched from the start as well.
    if (Network* network = Network::Instance()) {
        // This routine is started on the Network object, not on this component, so it is that
        // object which owns it.
        network->StartRoutine(Network::DownloadMiniatures());
        Network::DownloadData();
    }
}

std::vector<std::string> FirebaseStorageScript::Downloading() { return downloading; }

int FirebaseStorageScript::OnTheWire() { return inFlight; }

bool FirebaseStorageScript::HasStore() {
    Network* network = Network::Instance();
    return network && !network->storageRoot.empty();
}

bool FirebaseStorageScript::IsWhole(const Resources_Game::Resource& resource, const std::string& path,
                                    std::string* why) {
    // Data resources are tested by parsing them as a price list; the other types are tested by
    // decoding them as a picture.
    if (resource.type == Resources_Game::Type::Data) {
        std::optional<std::string> text = engine::ReadFile(path);
        if (text && Resources_Game::ParsePriceList(*text)) return true;
        if (why) *why = "it is not a price list";
        return false;
    }
    // The decoded picture is thrown away. What counts is whether loading throws, and the
    // exception's text becomes the reason.
    try {
        engine::LoadPicture(path);
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

// It does not ask which downloads are under way and would remove their staging files too, so it
// has to run before downloads into this folder start.
void FirebaseStorageScript::RemoveLeftovers(const std::string& folder) {
    // The web layer's own temporary files end in ".part" and a number; ours in
    // STAGING_SUFFIX and a number.
    auto isLeftover = [](const std::string& name) {
        for (const std::string& suffix : {std::string(".part"), std::string(STAGING_SUFFIX)}) {
            std::size_t at = name.rfind(suffix);
            // A name that begins with the suffix has no file name before it and is kept.
            if (at == std::string::npos || at == 0) continue;
            const std::string rest = name.substr(at + suffix.size());
            // Digits and minus signs alone may follow the suffix. So a.png.download12 is removed,
            // while a.png.download and a.png.download.txt are kept.
            if (!rest.empty() && std::all_of(rest.begin(), rest.end(),
                                             [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
                return true;
        }
        return false;
    };
    for (const std::string& name : engine::ListDir(folder))
        if (isLeftover(name)) engine::Remove(folder + "/" + name);
}

// Runs one download from start to end. Failures are not thrown from the checks here but logged and
// told through isDownloaded, which is set before each return.
engine::Routine FirebaseStorageScript::DownloadFile(Resources_Game::ResourcePtr resource) {
    OnlineActivity::Scope busy;
    Counted counted(resource->PathRelative());
    const std::string local = resource->PathLocal();
    if (!HasStore()) {
        // A scene without online services: the files on the device are all there is.
        resource->isDownloaded = false;
        co_return;
    }
    Log::Info("DownloadFile from  " + resource->PathServer() + "  to  " + local);
    // No value means that the download is still running. It also stays that way if the routine is
    // destroyed before it ends, so a waiting caller must not read it as a failure.
    resource->isDownloaded.reset();
    const std::string folder = resource->PathFolder();
    if (local.empty() || folder.empty() || !engine::MakeDirs(folder)) {
        Log::Error("Cannot make the folder of " + resource->PathRelative());
        resource->isDownloaded = false;
        co_return;
    }
    while (inFlight >= MAX_PARALLEL) co_await engine::NextFrame{};
    // Nothing is awaited between the end of the wait and this line, so no other routine can take
    // the free place in between. The turn is kept through the check and the rename, until the
    // routine ends.
    Turn turn(inFlight);

    engine::HttpRequest request;
    request.url = resource->PathServer();
    request.followRedirects = true;
    request.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    request.totalTimeoutMs = DOWNLOAD_TIMEOUT_MS;
    request.downloadPath = StagingPath(local);
    // Copied before the request is moved into Start, because the name is needed afterwards for the
    // check, the rename and the removal.
    const std::string staging = request.downloadPath;
    CancelOnExit cancel{engine::Http::Start(std::move(request))};
    while (!cancel.task->Done()) co_await engine::NextFrame{};
    // The reference points into the task, which cancel keeps alive until the routine ends.
    const engine::HttpResponse& response = cancel.task->Response();
    OnlineActivity::NoteAnswer(response);
    if (!response.Succeeded()) {
        Log::Warning(NO_INTERNET);
        Log::Warning("The download of " + resource->PathServer() + " failed: " + WhyFailed(response));
        resource->isDownloaded = false;
        co_return;
    }
    std::string why;
    // A success status is not enough: an error page sent with status 200 would arrive here and
    // fail to parse or decode. The staging file is then removed and the destination is not
    // touched.
    if (!IsWhole(*resource, staging, &why)) {
        engine::Remove(staging);
        Log::Error("The download of " + resource->PathServer() + " is not used (" + why + "); " + local +
                   (resource->IsExistOnDevice() ? " stays as it was" : " is still missing"));
        resource->isDownloaded = false;
        co_return;
    }
    // The staging name is the local path plus a suffix, so both names are in the same folder and
    // the rename does not have to cross file systems.
    if (std::rename(staging.c_str(), local.c_str()) != 0) {
        engine::Remove(staging);
        Log::Error("Cannot store the download as " + local);
        resource->isDownloaded = false;
        co_return;
    }
    resource->isDownloaded = true;
}

// Asks for the size first with a HEAD request, so that an unchanged video costs one short exchange
// instead of a full download.
engine::Routine FirebaseStorageScript::GetTutorialVideo() {
    OnlineActivity::Scope busy;
    if (!HasStore()) co_return;
    const std::string folder = Constants::RESOURCES_PATH + "/Resources";
    engine::MakeDirs(folder);
    const std::string local = folder + "/Tutorial.mp4";
    std::string root = Network::Instance()->storageRoot;
    // HasStore has made sure that the root is not empty, which back() requires. The slash is added
    // only when the root lacks one.
    if (root.back() != '/') root += '/';

    engine::HttpRequest head;
    head.method = engine::HttpMethod::Head;
    head.url = root + VIDEO_PATH;
    head.followRedirects = true;
    head.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    head.totalTimeoutMs = CONNECT_TIMEOUT_MS * 2;
    CancelOnExit sizing{engine::Http::Start(std::move(head))};
    while (!sizing.task->Done()) co_await engine::NextFrame{};
    OnlineActivity::NoteAnswer(sizing.task->Response());
    if (!sizing.task->Response().Succeeded()) co_return;
    const std::int64_t size = sizing.task->Response().contentLength;
    // A negative size means the store told none. Without the first test it could equal the -1 of a
    // missing local file, and the video would never be fetched.
    if (size >= 0 && FileLength(local) == size) co_return;

    engine::HttpRequest get;
    get.url = root + VIDEO_PATH;
    get.followRedirects = true;
    get.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    get.totalTimeoutMs = VIDEO_TIMEOUT_MS;
    get.downloadPath = local;
    CancelOnExit download{engine::Http::Start(std::move(get))};
    while (!download.task->Done()) co_await engine::NextFrame{};
    OnlineActivity::NoteAnswer(download.task->Response());
    if (!download.task->Response().Succeeded()) {
        Log::Warning(NO_INTERNET);
        co_return;
    }
    Log::Info("Downloaded " + local);
}
