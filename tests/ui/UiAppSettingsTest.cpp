// The application's settings file: defaults, what a damaged file does, and the help links
// it gives the help panel.
#include <fstream>
#include <string>

#include "UiFixture.h"
#include "app/AppSettings.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "ui/Info.h"

namespace uitest {
namespace {

class UiAppSettingsTest : public UiFixture {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a Load that follows reads the whole text. Opening it also truncates the file, so
    // nothing of an earlier case is left behind.
    void Write(const std::string& text) { std::ofstream(folder / "settings.json") << text; }
    AppSettings Load() { return AppSettings::Load(folder.string()); }
};

TEST_F(UiAppSettingsTest, NoFileGivesTheDefaultsWithALine) {
    AppSettings settings = Load();
    EXPECT_TRUE(
        LogHas("Settings: there is no " + (folder / "settings.json").string() + "; the defaults are used"));
    AppSettings defaults;
    EXPECT_EQ(settings.supportMail, defaults.supportMail);
    EXPECT_EQ(settings.helpLinks.size(), 3u);
    EXPECT_TRUE(settings.databaseUrl.empty());
}

TEST_F(UiAppSettingsTest, ADamagedFileOrMemberIsLoggedAndTheDefaultsStand) {
    struct Case {
        const char* text;
        bool warned;
        const char* mail;  // the support address read
        std::size_t links;
    };
    const std::string path = (folder / "settings.json").string();
    // The first text is cut off before its closing brace, so even the address it names is lost. A
    // link without a url is refused with a warning and the three default links stand, while a link
    // without a title is accepted silently and replaces them, leaving one.
    const Case cases[] = {
        {R"({ "supportMail": "a@b.example", )", true, "support@quenlow.example", 3},
        {"[1, 2]", true, "support@quenlow.example", 3},
        {R"({"supportMail": 7, "databaseUrl": "https://db.example"})", true, "support@quenlow.example", 3},
        {R"({"supportMail": "a@b.example", "helpLinks": [{"title": "X"}]})", true, "a@b.example", 3},
        {R"({"supportMail": "a@b.example", "helpLinks": [{"url": "https://x.example"}]})", false,
         "a@b.example", 1},
    };
    for (const Case& c : cases) {
        // Without this a warning from an earlier case would still be in the log, and the last
        // case, which expects none, would fail.
        engine::Log::ClearCaptured();
        Write(c.text);
        AppSettings settings = Load();
        EXPECT_EQ(settings.supportMail, c.mail) << c.text;
        EXPECT_EQ(settings.helpLinks.size(), c.links) << c.text;
        bool warned = false;
        // A search by rfind from position 0 can match only at the start, so the line must begin
        // with "Settings " and this file's path.
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Warning && line.text.rfind("Settings " + path, 0) == 0)
                warned = true;
        EXPECT_EQ(warned, c.warned) << c.text;
    }
    Write("{\"supportMail\": 7, \"databaseUrl\": \"https://db.example\"}");
    EXPECT_EQ(Load().databaseUrl, "https://db.example") << "a wrong member spoils only itself";
}

TEST_F(UiAppSettingsTest, TheHelpPanelGetsTheLinksAndTheSupportAddress) {
    Write(R"({"supportMail": "desk@quenlow.example",
              "helpLinks": [{"title": "Home", "url": "https://home.example/"},
                            {"title": "Rules online", "url": "https://rules.example/"}]})");
    Load().ApplyTo(scene);
    Info* info = scene.Root()->GetComponentInChildren<Info>(true);
    EXPECT_EQ(info->supportMail, "desk@quenlow.example");
    EXPECT_EQ(info->links, (std::vector<std::string>{"https://home.example/", "https://rules.example/"}));
    UI::ShowMenu(UI::Menu::Info);
    Frames(1);
    // The buttons are numbered from 0, so the second of two links is InfoLink1Button and no
    // InfoLink2Button may exist.
    engine::SceneObject* second = scene.Root()->FindDeep("InfoLink1Button");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Find("Label")->GetComponent<engine::Text>()->GetText(), "Rules online");
    EXPECT_EQ(scene.Root()->FindDeep("InfoLink2Button"), nullptr);
    // Applied again, the buttons are made anew rather than added.
    Load().ApplyTo(scene);
    Frames(1);
    int buttons = 0;
    // A replaced button that is still listed but no longer alive does not count, so the total is
    // that of the links in use.
    for (engine::SceneObject* child : scene.Root()->FindDeep("Links")->Children())
        buttons += child->IsAlive() ? 1 : 0;
    EXPECT_EQ(buttons, 2);
}

}  // namespace
}  // namespace uitest
