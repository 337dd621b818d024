/*
 * Checks how text is split into lines and measured, how font names become files, and how UTF-8 is
 * decoded, all without drawing. The layout tests measure sample words with the same font first and
 * derive their wrap widths from that, so no glyph size is written down. They need DejaVu Sans at a
 * fixed path and are skipped without it; the decoding test needs no font.
 */
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "platform/desktop/SdlText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPixels = 20;

std::vector<std::string> lineTexts(const desktop::TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) out.push_back(line.text);
  return out;
}

class FontLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, but TearDown still runs.
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::setLogToStderr(false);
  }
  void TearDown() override { engine::setLogToStderr(true); }
  // The pixel width of `text` on one line.
  int width(const std::string& text) { return fonts_.layout(text, kDejaVu, kPixels, 0).width; }

  desktop::FontLibrary fonts_;
};

TEST_F(FontLibraryTest, LinesBreakAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
  // One pixel more than "one two" needs, so that pair fits and the third word must move down. The
  // space at the break belongs to neither line.
  int wrap = width("one two") + 1;
  EXPECT_EQ(lineTexts(fonts_.layout("one two three", kDejaVu, kPixels, wrap)),
            (std::vector<std::string>{"one two", "three"}));
  // A wrap width of 0 turns wrapping off, leaving the newline as the only break.
  EXPECT_EQ(lineTexts(fonts_.layout("one\ntwo three", kDejaVu, kPixels, 0)),
            (std::vector<std::string>{"one", "two three"}));
  EXPECT_EQ(lineTexts(fonts_.layout("a\n\nb", kDejaVu, kPixels, 0)), (std::vector<std::string>{"a", "", "b"}));

  // Room for about three letters, so a word of eight without spaces has to be cut into three
  // lines.
  int narrow = width("abc") + 1;
  for (const auto& line : fonts_.layout("abcdefgh", kDejaVu, kPixels, narrow).lines) {
    EXPECT_LE(line.width, narrow) << line.text;
  }
  EXPECT_EQ(lineTexts(fonts_.layout("abcdefgh", kDejaVu, kPixels, narrow)).size(), 3u);

  // Returning instead of skipping keeps the checks above counted on machines without a CJK font.
  if (fonts_.fallbackPath().empty()) return;
  // Chinese has no spaces: a line may end after any character.
  desktop::TextLayout cjk = fonts_.layout("我们一起玩游戏", kDejaVu, kPixels, kPixels * 3 + 2);
  // Seven characters of roughly 20 pixels each can't fit into 62.
  ASSERT_GE(cjk.lines.size(), 2u);
  for (const auto& line : cjk.lines) EXPECT_LE(line.width, kPixels * 3 + 2) << line.text;
}

TEST_F(FontLibraryTest, HeightGrowsByOneLineSkipPerLine) {
  desktop::TextLayout one = fonts_.layout("Hi", kDejaVu, kPixels, 0);
  desktop::TextLayout three = fonts_.layout("Hi\nHi\nHi", kDejaVu, kPixels, 0);
  EXPECT_GT(one.height, 0);
  // Further lines add one line skip each, while the first brings the full line height.
  EXPECT_EQ(three.height, one.height + 2 * three.lineSkip);
  EXPECT_EQ(three.width, one.width);
  EXPECT_EQ(fonts_.layout("", kDejaVu, kPixels, 0).height, one.height);  // an empty label is one line high
}

TEST_F(FontLibraryTest, FontFilesAreFoundThroughTheSearchPaths) {
  fs::path dir = fs::temp_directory_path() / ("snoutdash_fonts_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(kDejaVu, dir / "20thbold.ttf", fs::copy_options::overwrite_existing);
  auto& files = engine::FileUtils::shared();
  // The FileUtils object is shared by the whole process, so its paths are put back at the end. The
  // checks between are EXPECTs, which don't leave the test early, so the restore is still reached.
  std::vector<std::string> saved = files.searchPaths();
  files.addSearchPath(dir.string(), true);

  std::string expected = (dir / "20thbold.ttf").string();
  EXPECT_EQ(fonts_.resolve("20thbold.ttf"), expected);
  // The extension may be left out.
  EXPECT_EQ(fonts_.resolve("20thbold"), expected);
  EXPECT_EQ(fonts_.resolve("Helvetica"), kDejaVu);  // a system font name gets the default font

  files.setSearchPaths(saved);
  fs::remove_all(dir);
}

TEST(Utf8, MalformedBytesDecodeAsReplacementCharacters) {
  EXPECT_EQ(desktop::decodeUtf8("a我"), (std::vector<char32_t>{U'a', U'我'}));
  // E6 announces a sequence of three bytes but only two are there; each of them becomes its own
  // replacement character.
  EXPECT_EQ(desktop::decodeUtf8("\xE6\x88"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
  // FF can't start a sequence. Decoding goes on with the very next byte, so the z survives.
  EXPECT_EQ(desktop::decodeUtf8("\xFFz"), (std::vector<char32_t>{0xFFFD, U'z'}));
}

}  // namespace
