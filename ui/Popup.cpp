/*
 * Builds a pop-up from the scene's template under the UI object and gives it one answer.
 * CreatePopup fills the widgets and wires the buttons; a press, or the end of the lifetime, leads
 * to PressLeft or PressRight, which closes the pop-up and then runs that side's callback. closed_
 * lets only the first answer through.
 */
#include "ui/Popup.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/UI.h"

namespace {

engine::Text* LabelOf(engine::SceneObject* button) {
    return button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

Prefabs::Template Popup::Template() {
    Prefabs* prefabs = Prefabs::Instance();
    return prefabs ? prefabs->popupPrefab : Prefabs::Template{};
}

Popup* Popup::CreatePopup(const std::string& mainText, const std::string& leftText,
                          popupButtonDelegate leftEvent, const std::string& rightText,
                          popupButtonDelegate rightEvent, float lifetime) {
    UI* ui = UI::Instance();
    Prefabs::Template make = Template();
    if (!ui || !make) {
        engine::Log::Error("Cannot show the pop-up \"" + mainText + "\": the scene has no pop-up template");
        return nullptr;
    }
    engine::SceneObject* root = make(ui->Object());
    root->SetAsLastSibling();
    Popup* popup = root->AddComponent<Popup>();
    popup->background = root;
    // A part missing from the template leaves its pointer null, and the steps below skip it.
    popup->panel = root->FindDeep("PopupBackground");
    engine::SceneObject* left = popup->panel ? popup->panel->Find("LeftButton") : nullptr;
    engine::SceneObject* right = popup->panel ? popup->panel->Find("RightButton") : nullptr;
    engine::SceneObject* text = popup->panel ? popup->panel->Find("Text") : nullptr;
    popup->textMain = text ? text->GetComponent<engine::Text>() : nullptr;
    popup->textLeft = LabelOf(left);
    popup->textRight = LabelOf(right);
    popup->buttonLeft = left ? left->GetComponent<engine::Button>() : nullptr;
    popup->buttonRight = right ? right->GetComponent<engine::Button>() : nullptr;
    SetText(popup->textMain, mainText);
    SetText(popup->textLeft, leftText);
    SetText(popup->textRight, rightText);

    popup->leftEvent_ = std::move(leftEvent);
    popup->rightEvent_ = std::move(rightEvent);
    // The handlers hold a Ref and test it, so a press arriving after the pop-up is gone does
    // nothing.
    engine::Ref<Popup> self(popup);
    if (popup->buttonLeft)
        popup->buttonLeft->onClick = [self] {
            if (Popup* p = self.Get()) p->PressLeft();
        };
    if (popup->buttonRight)
        popup->buttonRight->onClick = [self] {
            if (Popup* p = self.Get()) p->PressRight();
        };

    // One-button form: the left button moves to x = 0 at its old height, and the right pointers
    // are cleared because their object is being destroyed.
    if (rightText.empty()) {
        if (left) left->SetAnchoredPosition({0, left->AnchoredPosition().y});
        if (right) root->GetScene()->Destroy(right);
        popup->buttonRight = nullptr;
        popup->textRight = nullptr;
    }
    // Only 0 means no time limit; a negative lifetime ends at the routine's first check.
    if (lifetime != 0) popup->StartRoutine(popup->DestroyPopup(lifetime));
    return popup;
}

engine::Routine Popup::DestroyPopup(float lifetime) {
    for (;;) {
        // Time is taken off before the first wait: a lifetime of 1 with steps of 0.25 ends on the
        // fourth pass.
        lifetime -= engine::Time::DeltaTime();
        if (lifetime <= 0) break;
        engine::Time::WakeWithin(lifetime);
        co_await engine::NextFrame{};
    }
    // Running out of time counts as the left answer, callback included.
    PressLeft();
}

void Popup::PressLeft() {
    if (closed_) return;
    // Closed first: a callback that opens a panel or another pop-up must not find this one
    // still answering presses.
    popupButtonDelegate event = leftEvent_;
    Close();
    if (event) event();
}

void Popup::PressRight() {
    if (closed_) return;
    // Copied before Close, so the call does not depend on a member of the destroyed pop-up.
    popupButtonDelegate event = rightEvent_;
    Close();
    if (event) event();
}

void Popup::Close() {
    closed_ = true;
    if (engine::Scene* scene = GetScene()) scene->Destroy(Object());
}
