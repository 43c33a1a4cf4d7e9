// The shop's store as the build makes it (the folder the game installs as the local
// cloud's catalogue), and the pictures behind it. The game finds items by line number in
// the price lists and by file name in the folders, so those must agree exactly.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Picture.h"
#include "engine/VideoDecoder.h"
#include "scene/CardArt.h"
#include "scene/StoreArt.h"

using engine::Picture;
using engine::PicturePtr;

namespace {

const std::string STORE = QUENLOW_STORE_BUILD_DIR;

int A(std::uint32_t px) { return int(px >> 24); }

// A price as the lists hold it: a decimal integer and nothing else on the line.
bool IsPrice(const std::string& line) {
    if (line.empty() || line.size() > 9) return false;
    for (char c : line)
        if (c < '0' || c > '9') return false;
    return true;
}

struct Kind {
    std::string list;                  // price list below Data/
    std::vector<std::string> folders;  // where the pictures of item i lie
    std::string prefix;                // file name before i + 1
    int width, height;                 // per folder below
    int miniatureWidth, miniatureHeight;
};

const Kind KINDS[] = {
    {"Backgrounds",
     {"Backgrounds/", "Backgrounds/Miniatures/"},
     "Background_",
     StoreArt::BACKGROUND_WIDTH,
     StoreArt::BACKGROUND_HEIGHT,
     StoreArt::MINIATURE_WIDTH,
     StoreArt::MINIATURE_HEIGHT},
    {"Backs", {"Backs/"}, "Back_", StoreArt::BACK_WIDTH, StoreArt::BACK_HEIGHT, 0, 0},
};

std::vector<std::string> PriceLines(const std::string& list) {
    std::optional<std::string> text = engine::ReadFile(STORE + "/Data/" + list);
    if (!text) return {};
    return engine::SplitLines(*text);
}

// Mean difference per channel of two pictures of one size, 0 .. 255.
double Difference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF));
    return sum / double(a.pixels.size() * 3);
}

}  // namespace

TEST(StoreFiles, PriceListsHoldOneDecimalPricePerLineAndTheDefaultIsFree) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.list);
        std::optional<std::string> text = engine::ReadFile(STORE + "/Data/" + kind.list);
        ASSERT_TRUE(text) << "no price list in " << STORE << ": build the store target";
        // Plain LF lines: a reader that splits on line ends alone must see the same items.
        EXPECT_EQ(text->find('\r'), std::string::npos);
        EXPECT_TRUE(text->empty() || text->back() == '\n');
        const std::vector<std::string> lines = engine::SplitLines(*text);
        EXPECT_GE(lines.size(), 12u);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(IsPrice(lines[i])) << "line " << i << ": '" << lines[i] << "'";
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "0") << "item 0 is the table's own and costs nothing";
    }
}

TEST(StoreFiles, EveryListedItemHasItsPicturesAtTheirSizesAndNothingElseIsThere) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.list);
        const std::vector<std::string> lines = PriceLines(kind.list);
        ASSERT_FALSE(lines.empty());
        for (std::size_t f = 0; f < kind.folders.size(); ++f) {
            const std::string folder = STORE + "/" + kind.folders[f];
            const int w = f == 0 ? kind.width : kind.miniatureWidth,
                      h = f == 0 ? kind.height : kind.miniatureHeight;
            std::size_t pictures = 0;
            for (const std::string& name : engine::ListDir(folder)) pictures += name.ends_with(".png");
            EXPECT_EQ(pictures, lines.size()) << folder;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string path = folder + kind.prefix + std::to_string(i + 1) + ".png";
                PicturePtr picture;
                ASSERT_NO_THROW(picture = engine::LoadPicture(path)) << path;
                EXPECT_EQ(picture->width, w) << path;
                EXPECT_EQ(picture->height, h) << path;
                // A table background covers the whole table: no pixel lets the clear colour through.
                if (kind.list == "Backgrounds") {
                    bool opaque = true;
                    for (std::uint32_t px : picture->pixels) opaque = opaque && A(px) == 255;
                    EXPECT_TRUE(opaque) << path;
                }
            }
        }
    }
}

// The tutorial the game plays from the store: a film its own player reads, at a phone's
// shape, long enough to show a game.
TEST(StoreFiles, TheTutorialIsAFilmTheGamesPlayerReads) {
    engine::VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(STORE + "/Resources/Tutorial.mp4", engine::VideoDecoder::SoundTarget{}, error))
        << error;
    EXPECT_EQ(decoder.Width() * 16, decoder.Height() * 9);
    EXPECT_GE(decoder.Width(), 360);
    EXPECT_GT(decoder.Length(), 10.0);
    EXPECT_TRUE(decoder.HasNext());
}

// Item 0 is what the table shows before anything is bought, drawn by the same code.
TEST(StoreArtPictures, ItemZeroIsTheTablesOwnFeltAndBack) {
    EXPECT_EQ(StoreArt::Background(0, 108, 192)->pixels, CardArt::Background(108, 192)->pixels);
    EXPECT_EQ(StoreArt::Back(0, 69, 97)->pixels, CardArt::Back(69, 97)->pixels);
}

// A player pays for each item: no two may look alike, at the size of a shop preview.
TEST(StoreArtPictures, EveryItemIsDistinctAndHasTheAskedSize) {
    std::vector<PicturePtr> backgrounds, backs;
    for (int id = 0; id < StoreArt::BACKGROUND_COUNT; ++id) {
        backgrounds.push_back(StoreArt::Background(id, 108, 192));
        EXPECT_EQ(backgrounds.back()->width, 108);
        EXPECT_EQ(backgrounds.back()->height, 192);
    }
    for (int id = 0; id < StoreArt::BACK_COUNT; ++id) {
        backs.push_back(StoreArt::Back(id, 69, 97));
        EXPECT_EQ(backs.back()->width, 69);
        EXPECT_EQ(backs.back()->height, 97);
        EXPECT_FALSE(StoreArt::BackName(id).empty());
    }
    for (auto* list : {&backgrounds, &backs})
        for (std::size_t i = 0; i < list->size(); ++i)
            for (std::size_t j = i + 1; j < list->size(); ++j)
                EXPECT_GT(Difference(*(*list)[i], *(*list)[j]), 6.0)
                    << (list == &backs ? "backs " : "backgrounds ") << i << " and " << j;
}

// Backs are cards: rounded transparent corners, solid everywhere a card is.
TEST(StoreArtPictures, BacksHaveTheCardsShape) {
    const int w = StoreArt::BACK_WIDTH / 2, h = StoreArt::BACK_HEIGHT / 2;
    for (int id = 0; id < StoreArt::BACK_COUNT; ++id) {
        PicturePtr p = StoreArt::Back(id, w, h);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(A(p->At(x, y)), 0) << id;
        for (auto [x, y] : {std::pair{w / 2, 0}, {0, h / 2}, {w / 2, h / 2}, {w / 4, h / 4}, {w - 1, h / 2}})
            EXPECT_EQ(A(p->At(x, y)), 255) << id << " at " << x << "," << y;
    }
}

// The preview is the background shrunk: the same colours on average, region by region.
TEST(StoreArtPictures, AMiniatureShowsItsBackground) {
    for (int id : {0, 7, 12}) {
        PicturePtr full = StoreArt::Background(id, 216, 384);
        PicturePtr mini = StoreArt::Miniature(*full, 54, 96);
        ASSERT_EQ(mini->width, 54);
        ASSERT_EQ(mini->height, 96);
        PicturePtr again = StoreArt::Miniature(*full, 54, 96);
        // Shrinking the full picture by four in each direction by hand gives the same.
        Picture byHand(54, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 54; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += int((full->At(x * 4 + dx, y * 4 + dy) >> (8 * c)) & 0xFF);
                byHand.At(x, y) = Picture::Pack(std::uint8_t(sum[0] / 16), std::uint8_t(sum[1] / 16),
                                                std::uint8_t(sum[2] / 16), 255);
            }
        EXPECT_LT(Difference(*mini, byHand), 3.0) << id;
        EXPECT_EQ(mini->pixels, again->pixels);
    }
}
