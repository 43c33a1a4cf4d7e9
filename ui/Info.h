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
    // Opens links[id] in the system's browser; an id outside the list does nothing.
    void OpenLink(int id);
    // The system's mail program on a new message to the support address.
    void SendMail();
    void SetLinks(std::vector<std::string> titles, std::vector<std::string> addresses);

    // How addresses are opened (the application's by default; tests listen here).
    static inline std::function<void(const std::string&)> openAddress;

    static const char* RulesText();
    static const char* WhatsNewText();
    static const char* FaqText();
};
