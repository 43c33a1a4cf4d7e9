// Downloads from the cloud's file store into the application data folder: the catalogue's
// files (price lists, previews, backgrounds, card backs) and the tutorial video.
//
// A download runs on a web worker thread with a connect and a total time-out and is written
// to a temporary file beside its destination. Only a whole answer with a success status is
// kept, and only a file that is what it claims to be: a price list must read as one, a
// picture must decode. Then it is renamed over the destination in one step. A download
// that fails, is cut or brings something else leaves the file that was there before (or
// none) and nothing half-written.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"
#include "online/Resources_Game.h"

class FirebaseStorageScript : public engine::Component, public fx::Singleton<FirebaseStorageScript> {
public:
    // The file store answers a connection within this, or the download fails.
    static constexpr int CONNECT_TIMEOUT_MS = 5000;
    // A whole file (a full-size background is a megabyte or two) arrives within this.
    static constexpr int DOWNLOAD_TIMEOUT_MS = 60000;
    static constexpr int VIDEO_TIMEOUT_MS = 300000;
    // Downloads on the web workers at a time; the others wait their turn, so that a
    // database read is never queued behind a whole catalogue of pictures.
    static constexpr int MAX_PARALLEL = 3;
    // The suffix of a download's file before it is checked and renamed into place.
    static constexpr const char* STAGING_SUFFIX = ".download";

    // DownloadFile routines under way (waiting for their turn included). The frame's
    // thread only; each routine counts itself in and out, so a scene torn down in the
    // middle of its downloads leaves it at 0.
    static inline int filesDownloading = 0;

    void Awake() override;
    // The tutorial video is checked when the scene starts.
    void Start() override;

    // Downloads the resource to its PathLocal; resource->isDownloaded tells how it ended.
    static engine::Routine DownloadFile(Resources_Game::ResourcePtr resource);
    // Fetches "Resources/Tutorial.mp4" when the local copy is missing or its length
    // differs from the size the file store tells.
    static engine::Routine GetTutorialVideo();

    // The relative paths of the downloads under way, in the order they started.
    static std::vector<std::string> Downloading();
    // Those of them on the web workers now (at most MAX_PARALLEL).
    static int OnTheWire();
    // A file store is set: without one nothing is downloaded and the device's files serve.
    static bool HasStore();
    // Whether the bytes of a finished download may replace the resource's file; *why says
    // what is wrong with them.
    static bool IsWhole(const Resources_Game::Resource& resource, const std::string& path, std::string* why);
    // Removes what a download cut off by the end of the process left in a folder (its
    // temporary files); nothing else.
    static void RemoveLeftovers(const std::string& folder);
};
