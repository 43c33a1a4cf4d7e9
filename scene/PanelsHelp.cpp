// The help list with its links and the support mail, and the help page that shows one long
// text a page at a time.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "ui/Info.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;
using Icon = CardArt::IconKind;
using Style = PanelsKit::Style;

namespace {

constexpr int MAX_LINKS = 4;
constexpr float PAGE_FONT = 38;
constexpr Vec2 PAGE_AREA{840, 1210};
// A line of DejaVu Sans is about 1.17 times its size high (ascent plus descent).
constexpr float LINE_HEIGHT = PAGE_FONT * 1.17f;

// Gives null when the scene has no TablePictures. The rows of BuildInfo hand that on to Wide,
// which then builds the button without an icon.
engine::SpritePtr IconOf(Icon kind) {
    TablePictures* pictures = TablePictures::Instance();
    return pictures ? pictures->Icon(kind) : nullptr;
}

// Shows the help page's text a page at a time: the text is wrapped to the page's width and
// cut into pages of whole lines, and the page turns with the arrows under it. A new text
// starts at its first page.
class PagedText : public engine::Component {
public:
    engine::Text* source = nullptr;
    engine::Text* page = nullptr;
    engine::Text* counter = nullptr;
    SceneObject* previous = nullptr;
    SceneObject* next = nullptr;

    void Update() override {
        // The whole text is compared each frame, so whoever changes `source` need not tell the
        // pager. Only `source` is tested: the other four pointers must be set by the time it is,
        // because Show uses them unchecked.
        if (source && source->GetText() != wrappedFrom_) Reflow();
    }
    void Turn(int delta) {
        int last = PageCount() - 1;
        // Before the first Reflow there are no pages and `last` is -1. std::clamp needs an upper
        // bound no lower than the lower one, hence the max with 0; the result then equals index_,
        // and Show is not reached with pages_ empty.
        int wanted = std::clamp(index_ + delta, 0, std::max(0, last));
        if (wanted == index_) return;
        index_ = wanted;
        Show();
    }

private:
    // 1210 / 44.46 is 27.2, so a page has 27 lines.
    static int LinesPerPage() { return std::max(1, int(PAGE_AREA.y / LINE_HEIGHT)); }
    int PageCount() const { return int(pages_.size()); }

    // Whole paragraphs go on a page while they fit; a paragraph that does not fit in what
    // is left of a page starts the next one, and only one longer than a page is cut.
    void Reflow() {
        wrappedFrom_ = source->GetText();
        pages_.clear();
        std::vector<std::vector<std::string>> paragraphs(1);
        // The width and font size must be the ones BuildInfoPage gives the page text, or the lines
        // would not match the area they are drawn in.
        std::istringstream lines(PanelsKit::Wrap(wrappedFrom_, PAGE_AREA.x, PAGE_FONT));
        for (std::string line; std::getline(lines, line);) {
            // A paragraph here is a run of lines between blank ones, so lines parted by a single
            // line break stay together. Several blank lines in a row count as one break, because a
            // new paragraph is opened only after one that has lines.
            if (!line.empty())
                paragraphs.back().push_back(line);
            else if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        }
        const std::size_t perPage = std::size_t(LinesPerPage());
        std::vector<std::string> page;
        for (const std::vector<std::string>& paragraph : paragraphs) {
            if (paragraph.empty()) continue;
            // The extra 1 is the blank line between two paragraphs. With 20 of 27 lines in use, a
            // paragraph of 6 needs 7 and stays, while one of 7 needs 8 and starts the next page.
            std::size_t needed = paragraph.size() + (page.empty() ? 0 : 1);
            if (!page.empty() && page.size() + needed > perPage && paragraph.size() <= perPage) {
                pages_.push_back(page);
                page.clear();
            }
            if (!page.empty()) page.emplace_back();
            for (const std::string& line : paragraph) {
                if (page.size() == perPage) {
                    pages_.push_back(page);
                    page.clear();
                }
                page.push_back(line);
            }
        }
        // An empty text still gives one empty page, since Show reads pages_[index_] without a
        // check.
        if (!page.empty() || pages_.empty()) pages_.push_back(page);
        index_ = 0;
        Show();
    }

    void Show() {
        const std::vector<std::string>& lines = pages_[std::size_t(index_)];
        std::string text;
        // Padded to a full page, so that every page starts at the top of the area.
        for (int i = 0; i < LinesPerPage(); ++i) {
            if (i) text += '\n';
            if (std::size_t(i) < lines.size()) text += lines[std::size_t(i)];
        }
        page->SetText(text);
        bool several = PageCount() > 1;
        // With a single page the counter is blank and both arrows are hidden. With three, the
        // first shows "Page 1 of 3" and only the next arrow.
        counter->SetText(several ? "Page " + std::to_string(index_ + 1) + " of " + std::to_string(PageCount())
                                 : "");
        previous->SetActive(several && index_ > 0);
        next->SetActive(several && index_ < PageCount() - 1);
    }

    std::string wrappedFrom_ = "\x01";  // never a help text: the first frame wraps
    std::vector<std::vector<std::string>> pages_;
    int index_ = 0;
};

// Replaces whatever buttons `list` holds, so it can run again whenever the links change.
// linkTitles needs an entry at the index of each link shown; an empty one makes the link itself
// the label.
void BuildLinkButtons(Info* info, SceneObject* list) {
    for (SceneObject* old : list->Children()) list->GetScene()->Destroy(old);
    if (info->links.size() > std::size_t(MAX_LINKS))
        engine::Log::Warning("The help page shows the first " + std::to_string(MAX_LINKS) + " of " +
                             std::to_string(info->links.size()) + " links");
    engine::Ref<Info> ref(info);
    for (int i = 0; i < int(std::min(info->links.size(), std::size_t(MAX_LINKS))); ++i) {
        const std::string& title = info->linkTitles[std::size_t(i)];
        PanelsKit::Wide(list, "InfoLink" + std::to_string(i) + "Button", {0, -float(i) * 120},
                        {PanelsKit::ROW_WIDTH, 104}, Style::Muted, nullptr,
                        title.empty() ? info->links[std::size_t(i)] : title, [ref, i] {
                            if (Info* inf = ref.Get()) inf->OpenLink(i);
                        });
    }
}

}  // namespace

namespace panels {

SceneObject* BuildInfo(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "InfoPanel");
    Info* info = screen->AddComponent<Info>();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    PanelsKit::Title(card, "Help");
    PanelsKit::CloseButton(card, "InfoCloseButton");
    engine::Ref<Info> ref(info);
    // Makes the click handler for one page id. The handler keeps a Ref rather than the bare
    // pointer, and does nothing if the Info is gone.
    auto open = [ref](int id) {
        return [ref, id] {
            if (Info* inf = ref.Get()) inf->OpenInfo(id);
        };
    };
    const Vec2 row{PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT};
    PanelsKit::Wide(card, "InfoRulesButton", {0, 560}, row, Style::Plain, IconOf(Icon::Help), "Rules",
                    open(0));
    PanelsKit::Wide(card, "InfoWhatsNewButton", {0, 420}, row, Style::Plain, IconOf(Icon::NewGame),
                    "What's New", open(1));
    PanelsKit::Wide(card, "InfoFaqButton", {0, 280}, row, Style::Plain, IconOf(Icon::Hint), "Questions",
                    open(2));
    PanelsKit::Wide(card, "InfoMailButton", {0, 140}, row, Style::Plain, nullptr, "Write to Support", [ref] {
        if (Info* inf = ref.Get()) inf->SendMail();
    });
    kit::Text(card, "LinksCaption", "On the web", 34, {0, 40}, {PanelsKit::ROW_WIDTH, 50}, kit::TEXT_DIM);
    SceneObject* list = kit::Object(card, "Links", {0, -50}, {PanelsKit::ROW_WIDTH, 0});
    // The list stays empty until this is called. `list` is captured bare because it sits under the
    // same screen as the Info and is touched only after the Ref has given the Info back.
    info->onLinksChanged = [ref, list] {
        if (Info* inf = ref.Get()) BuildLinkButtons(inf, list);
    };
    PanelsKit::Back(card, "InfoBackButton", [] { UI::ShowMenu(UI::Menu::Main); });
    return screen;
}

SceneObject* BuildInfoPage(SceneObject* canvas, Info* info) {
    SceneObject* screen = PanelsKit::Screen(canvas, "InfoPagePanel");
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    engine::Text* title = PanelsKit::Title(card, "Rules");
    PanelsKit::CloseButton(card, "InfoPageCloseButton");
    // The whole text lives here; the page shows the part of it that fits.
    SceneObject* full = kit::Object(card, "FullInfoText", {0, 0}, {0, 0});
    engine::Text* fullText = full->AddComponent<engine::Text>();
    // Switched off so that the full text is not drawn. The pager goes on the card instead, since
    // it needs an active object for its Update to run.
    full->SetActive(false);
    engine::Text* page =
        kit::Text(card, "PageText", "", PAGE_FONT, {0, 52}, PAGE_AREA, kit::TEXT, engine::Text::Align::Left);
    engine::Text* counter = kit::Text(card, "PageCounterText", "", 32, {0, -590}, {500, 50}, kit::TEXT_DIM);
    // -820 + 102 = -718 for this card, the height at which PanelsKit::Back puts its button. The
    // three buttons are 150, 440 and 150 wide with gaps of 40, which makes 820, the same as
    // ROW_WIDTH.
    float bottom = -card->Size().y / 2 + 102;
    PagedText* pager = card->AddComponent<PagedText>();
    engine::Ref<PagedText> ref(pager);
    kit::ButtonParts previous = PanelsKit::Wide(card, "InfoPagePreviousButton", {-335, bottom}, {150, 112},
                                                Style::Plain, nullptr, "", [ref] {
                                                    if (PagedText* p = ref.Get()) p->Turn(-1);
                                                });
    kit::ButtonParts next = PanelsKit::Wide(card, "InfoPageNextButton", {335, bottom}, {150, 112},
                                            Style::Plain, nullptr, "", [ref] {
                                                if (PagedText* p = ref.Get()) p->Turn(+1);
                                            });
    // Both arrows use the Back icon; a horizontal scale of -1 turns it round for the next page.
    for (auto [button, mirror] : {std::pair{previous, 1.f}, std::pair{next, -1.f}}) {
        engine::Image* arrow =
            kit::Image(button.button->Object(), "Arrow", {0, 4}, {64, 64}, IconOf(Icon::Back));
        arrow->raycastTarget = false;
        arrow->Object()->SetLocalScale({mirror, 1, 1});
    }
    PanelsKit::Wide(card, "InfoPageBackButton", {0, bottom}, {440, PanelsKit::ROW_HEIGHT}, Style::Muted,
                    nullptr, "Back", [] { UI::ShowMenu(UI::Menu::Info); });
    // The arrows' objects exist only once the buttons are built, so the pager is wired up last; it
    // wraps the text at its next Update.
    pager->source = fullText;
    pager->page = page;
    pager->counter = counter;
    pager->previous = previous.button->Object();
    pager->next = next.button->Object();
    // The Info gets the hidden text, not the visible one: what is written there reaches the page
    // through the pager. Without an Info the page is still built.
    if (info) {
        info->fullInfoText = fullText;
        info->titleText = title;
    }
    return screen;
}

}  // namespace panels
