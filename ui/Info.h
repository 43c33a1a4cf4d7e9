// Help: the rules, what is new and the frequent questions, shown one at a time on the help
// page; the web links and the support mail. The addresses are settings of the application
// (given by whoever starts the game); the texts are the game's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Graphics.h"

class Info : public engine::Component {
public:
    enum class InfoText { Rules = 0, WhatsNew = 1, FAQ = 2 };

    // The web addresses of the link buttons, and what the buttons say.
    std::vector<std::string> links;
    std::vector<std::string> linkTitles;
    std::string supportMail;
    // The text of the help page (menu InfoPage).
    engine::Text* fullInfoText = nullptr;
    // The page's heading, when the scene has one: it names the text shown.
    engine::Text* titleText = nullptr;
    std::string rulesString, whatsNewString, faqString;
    // Called after the links change, so the panel can make its buttons again.
    std::function<void()> onLinksChanged;

    void Awake() override;

    // 0 rules, 1 what's new, 2 questions; any other number leaves the page as it is.
    // Then the help page opens.
    void OpenInfo(int infoTextId);
    // Opens links[id] in the system's browser; an id outside the list does nothing. When
    // the system cannot open it, a pop-up says so and shows the address.
    void OpenLink(int id);
    // The system's mail program on a new message to the support address; when there is
    // none, a pop-up shows the address to write to.
    void SendMail();
    void SetLinks(std::vector<std::string> titles, std::vector<std::string> addresses);

    // How addresses are opened (the application's by default; tests listen here): true
    // when the system took the address.
    static inline std::function<bool(const std::string&)> openAddress;
    // What the pop-ups say when an address cannot be opened; the address follows.
    static constexpr const char* CANNOT_OPEN_LINK = "This page cannot be opened here. Its address is:";
    static constexpr const char* CANNOT_OPEN_MAIL = "No mail program could be opened. Write to us at:";

    static const char* RulesText();
    static const char* WhatsNewText();
    static const char* FaqText();

private:
    // Hands the address to the system; a refusal shows the pop-up with `shown`.
    static void Open(const std::string& address, const char* cannotOpen, const std::string& shown);
};
