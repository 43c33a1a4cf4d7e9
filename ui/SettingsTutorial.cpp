// The tutorial video: the video template copied at the top of the scene for each showing,
// the file the store delivered into the application data folder, played over the table's
// background once it is prepared, and everything put back at its end or at the close button.
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "fx/CoroutinesManager.h"
#include "table/Constants.h"
#include "fx/MusicManager.h"
#include "fx/Prefabs.h"
#include "ui/Settings.h"
#include "ui/UI.h"

void Settings::ShowTutorial() { CoroutinesManager::Run(ShowingTutorial()); }

engine::Routine Settings::ShowingTutorial() {
    Prefabs* prefabs = Prefabs::Instance();
    engine::Scene* scene = GetScene();
    if (!prefabs || !prefabs->videoCamera || !scene) {
        engine::Log::Error("The tutorial has no video template");
        co_return;
    }
    // A second press while a showing is still being prepared starts afresh; two players
    // would both be heard, and the first could never be closed.
    if (engine::VideoPlayer* running = videoPlayer.Get()) scene->Destroy(running->Object());

    engine::SceneObject* copy = prefabs->videoCamera(scene->Root());
    engine::VideoPlayer* player = copy ? copy->GetComponentInChildren<engine::VideoPlayer>(true) : nullptr;
    if (!player) {
        engine::Log::Error("The tutorial's video template has no video player");
        if (copy) scene->Destroy(copy);
        co_return;
    }
    videoPlayer = player;
    audioSource = copy->GetComponentInChildren<engine::AudioSource>(true);

    player->SetSource(Constants::RESOURCES_PATH + "/Resources/Tutorial.mp4");
    engine::Ref<Settings> self(this);
    player->loopPointReached = [self](engine::VideoPlayer* vp) {
        if (Settings* settings = self.Get()) settings->EndReached(vp);
    };
    player->audioTrack = 0;
    player->targetAudioSource = audioSource;
    // The sound switch covers the tutorial too, as it does every effect.
    if (engine::AudioSource* source = audioSource.Get())
        source->SetVolume(!MusicManager::Instance() || MusicManager::Instance()->isSoundEnabled ? 1.f : 0.f);
    player->Prepare();
    if (closeVideoButton) {
        closeVideoButton->SetActive(true);
        closeVideoButton->SetAsLastSibling();  // above the video, which was just added
    }

    while (true) {
        engine::VideoPlayer* vp = videoPlayer.Get();
        if (!vp) co_return;  // closed before it was prepared
        if (vp->IsPrepared()) {
            vp->Play();
            UI::HideAll();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Settings::CloseTutorialVideo() { EndReached(videoPlayer.Get()); }

void Settings::EndReached(engine::VideoPlayer*) {
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        // Stopped at once, so the sound ends with the press rather than with the frame.
        player->Stop();
        player->GetScene()->Destroy(player->Object());
    }
    videoPlayer.Reset();
    audioSource.Reset();
    if (mainCamera) mainCamera->SetActive(true);
    if (closeVideoButton) closeVideoButton->SetActive(false);
    UI::ShowMenu(UI::Menu::Game);
}
