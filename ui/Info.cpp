/*
 * Fills the help page with one of three built-in texts and hands web and mail addresses to the
 * system. Awake copies the texts into the string members and OpenInfo shows those copies, so Awake
 * has to run first. OpenLink and SendMail share Open, which answers a refusal with a pop-up.
 * SetLinks replaces addresses and titles together, then tells its listener.
 */
#include "ui/Info.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "ui/Popup.h"
#include "ui/UI.h"

namespace {

// Indexed by infoTextId, so the order must stay that of the InfoText values and of the choice in
// OpenInfo.
const char* const TITLES[] = {"Rules", "What's New", "Questions"};

}  // namespace

// The pieces join into one string: only \n breaks a line, and a piece holding just \n makes the
// blank line between paragraphs. A wrapped sentence needs its space before the closing quote. The
// text promises endless passes through the stock and a one-tap move, so a change to those rules
// has to be made here too.
const char* Info::RulesText() {
    return "The game is played with one deck of 52 cards, without jokers.\n"
           "\n"
           "The aim: move every card to the four foundations at the top of the table.\n"
           "\n"
           "Foundations: each one is built up in one suit, from the Ace to the King.\n"
           "\n"
           "Tableau: the seven columns are built down in alternating colours, a red Six on a "
           "black Seven, a black Five on a red Six. You may move a whole run of face-up cards "
           "together. Only a King, or a run headed by a King, may go into an empty column. A "
           "face-down card turns over when the cards on it are gone.\n"
           "\n"
           "Stock: tap it to turn cards onto the waste pile, one at a time, or three at a time "
           "with the Draw 3 option. When the stock is empty, tap its place to turn the waste "
           "back into the stock and go through it again, as often as you like.\n"
           "\n"
           "Waste: its top card may be played to a column or a foundation.\n"
           "\n"
           "Moving cards: drag a card, or a run of cards, to where it should go. One tap is "
           "enough, no need to double-tap: it sends a card to its foundation, or to the first "
           "column that takes it when no foundation does.\n"
           "\n"
           "Not every deal can be won. Drawing one card at a time is easier than drawing three.";
}

const char* Info::WhatsNewText() {
    return "New table backgrounds and card backs are waiting in the store.\n"
           "\n"
           "Win games to earn coins, then pick the look you like best for your table and your "
           "cards.";
}

// Questions and answers alternate, with a blank line after each pair. The keyboard answer repeats
// the keys that Keyboard::Handle tests, and adds Escape and F11, which are not handled there. A
// shortcut changed in one place must be changed in the other, or the help misleads the player.
const char* Info::FaqText() {
    return "How do I start a new game?\n"
           "Tap New on the bar under the table, or New Game in the menu. Replay deals the same "
           "cards again.\n"
           "\n"
           "How do I go through the stock again?\n"
           "When the stock is empty, tap its place: the waste turns back into the stock.\n"
           "\n"
           "What does \"No more moves\" mean?\n"
           "No useful move is left on the table. Undo a few moves and try another way, or start "
           "a new game.\n"
           "\n"
           "What is the difference between random and winning deals?\n"
           "A random deal is shuffled and may have no solution. A winning deal is built "
           "backwards from a finished game, so it can always be solved. Choose how many of your "
           "games are winning deals, and how hard they are, under Winning Deal in the menu.\n"
           "\n"
           "How do I change the background or the card backs?\n"
           "Open the shop from the menu and spend the coins you won.\n"
           "\n"
           "Can every daily challenge be won?\n"
           "Yes. Every daily challenge is a winning deal.\n"
           "\n"
           "Can I play with the keyboard?\n"
           "Yes, without a mouse. The arrow keys move a light frame over the piles and the "
           "cards; Enter picks up the card in the frame with the cards on it, and Enter on "
           "another pile puts them down there (Enter twice on the same card works as a tap). "
           "Space draws from the stock, or acts as Enter when the frame is on a card. "
           "Ctrl+Z or Backspace undoes a move, Ctrl+N or F2 deals a new game, H shows a hint, "
           "A accepts the offer to finish the game, F1 opens this help, Escape opens and "
           "closes the menu and F11 switches full screen. In the menus and panels, Tab and "
           "the arrow keys go from button to button and Enter presses the one in the frame.";
}

void Info::Awake() {
    // Overwrites whatever the members held, so a replacement text has to be set after this has
    // run.
    rulesString = RulesText();
    whatsNewString = WhatsNewText();
    faqString = FaqText();
}

void Info::OpenInfo(int infoTextId) {
    const std::string* text = infoTextId == 0   ? &rulesString
                              : infoTextId == 1 ? &whatsNewString
                              : infoTextId == 2 ? &faqString
                                                : nullptr;
    // A non-null text also proves that the id is 0, 1 or 2, which keeps the TITLES index in range.
    // Either widget may be missing without stopping the other.
    if (text) {
        if (fullInfoText) fullInfoText->SetText(*text);
        if (titleText) titleText->SetText(TITLES[infoTextId]);
    }
    UI::ShowMenu(UI::Menu::InfoPage);
}

void Info::Open(const std::string& address, const char* cannotOpen, const std::string& shown) {
    // A set openAddress replaces the system call entirely, and its result alone then decides
    // whether the pop-up appears.
    const bool opened = openAddress ? openAddress(address) : engine::Application::OpenURL(address);
    if (opened) return;
    engine::Log::Warning("The system opened nothing for " + address);
    // The empty right text leaves a single Ok button, and a lifetime of 0 keeps the pop-up until
    // it is pressed, so the player has time to copy the address.
    Popup::CreatePopup(std::string(cannotOpen) + "\n" + shown, "Ok", nullptr, "", nullptr, 0);
}

void Info::OpenLink(int id) {
    // With three links, ids 0 to 2 pass; the sign is tested before the cast to an unsigned type.
    if (id < 0 || std::size_t(id) >= links.size()) return;
    const std::string& link = links[std::size_t(id)];
    Open(link, CANNOT_OPEN_LINK, link);
}

// The pop-up gets the bare address, without the mailto prefix and subject that only a mail program
// needs.
void Info::SendMail() { Open("mailto:" + supportMail + "?subject=Quenlow", CANNOT_OPEN_MAIL, supportMail); }

void Info::SetLinks(std::vector<std::string> titles, std::vector<std::string> addresses) {
    linkTitles = std::move(titles);
    links = std::move(addresses);
    // Gives every address a title at the same index: two titles for three addresses add an empty
    // third, and surplus titles are dropped.
    linkTitles.resize(links.size());
    // Comes last so that the listener sees both new lists. Assigning links directly skips this
    // call and the resize.
    if (onLinksChanged) onLinksChanged();
}
