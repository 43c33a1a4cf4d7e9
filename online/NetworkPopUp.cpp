/*
 * Puts a waiting message over the canvas and takes it away once a condition holds.
 * CreatePopUpDownloading builds the object and starts WaitToClose, which polls the condition once
 * a frame and then hands over to ClosePopUpDownloading, where the object is destroyed and the
 * follow-up run. The closing_ flag keeps that last step to a single run.
 */
#include "online/NetworkPopUp.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/Prefabs.h"

NetworkPopUp* NetworkPopUp::CreatePopUpDownloading(const std::string& text,
                                                   ClosingConditional closingConditional,
                                                   EventAfterClosing eventAfterClosing) {
    engine::Log::Info("CreatePopUpDownloading()");
    Prefabs* prefabs = Prefabs::Instance();
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!prefabs || !prefabs->networkPopUpPrefab || !canvas) {
        engine::Log::Error("Cannot show \"" + text + "\": the scene has no downloading pop-up");
        return nullptr;
    }
    engine::SceneObject* root = prefabs->networkPopUpPrefab(canvas->Object());
    root->SetAsLastSibling();
    NetworkPopUp* popUp = root->AddComponent<NetworkPopUp>();
    // Checked after the component is added, because Awake does the registering. When an earlier
    // pop-up holds the singleton, this one's condition is not polled and its follow-up does not
    // run.
    if (Instance() != popUp) return nullptr;  // a second one is on its way out
    engine::SceneObject* message = root->FindDeep("Text");
    popUp->messageText = message ? message->GetComponent<engine::Text>() : nullptr;
    popUp->message = text;
    if (popUp->messageText) popUp->messageText->SetText(text);
    popUp->StartRoutine(popUp->WaitToClose(std::move(closingConditional), std::move(eventAfterClosing)));
    return popUp;
}

// An empty condition counts as met, so the pop-up then closes without waiting for a frame here.
engine::Routine NetworkPopUp::WaitToClose(ClosingConditional closingConditional,
                                          EventAfterClosing eventAfterClosing) {
    while (closingConditional && !closingConditional()) co_await engine::NextFrame{};
    ClosePopUpDownloading(eventAfterClosing);
}

void NetworkPopUp::ClosePopUpDownloading(const EventAfterClosing& eventAfterClosing) {
    if (closing_) return;
    closing_ = true;
    // Gone from the screen first: what runs next (a panel that opens) must not find it.
    if (engine::Scene* scene = GetScene()) scene->Destroy(Object());
    if (eventAfterClosing) eventAfterClosing();
}
