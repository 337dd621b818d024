/*
 * Checks that sprite sheet plists of formats 0, 2 and 3 end up as the same SpriteFrameData,
 * whatever keys and spellings the format uses. The fixtures cover the formats, while
 * sheetWithFrame builds tiny sheets for the faulty cases. A bad field costs only that field, but a
 * sheet that can't be used at all gives no frames and no texture path. Either way a ProblemLog
 * must hold exactly one line naming the file.
 */
#include "data_test_support.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SpriteSheetData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using data_test::fixture;
using data_test::ProblemLog;
using data_test::TempDir;
using engine::Rect;
using engine::Size;
using engine::SpriteFrameData;
using engine::SpriteSheetData;
using engine::Vec2;

// The result points into sheet.frames, so it is valid only while that sheet lives and its frames
// stay unchanged. It is null for an unknown name, which is why callers assert before they read
// through it.
const SpriteFrameData* frameNamed(const SpriteSheetData& sheet, const std::string& name) {
  for (const auto& frame : sheet.frames) {
    if (frame.name == name) return &frame;
  }
  return nullptr;
}

// Builds a sheet with the single frame a.png. The entries are pasted in as raw XML, so they must
// be complete key and value pairs, and the metadata holds nothing but the format.
std::string sheetWithFrame(const std::string& frameEntries, int format = 2) {
  return R"(<plist version="1.0"><dict><key>frames</key><dict><key>a.png</key><dict>)" + frameEntries +
         R"(</dict></dict><key>metadata</key><dict><key>format</key><integer>)" + std::to_string(format) +
         R"(</integer></dict></dict></plist>)";
}

TEST(SpriteSheet, ReadsFormatZero) {
  ProblemLog log;
  SpriteSheetData sheet = engine::readSpriteSheetFile(fixture("sheet_format0.plist"));
  EXPECT_EQ(sheet.texturePath, fixture("pigs0.png"));
  ASSERT_EQ(sheet.frames.size(), 2u);
  EXPECT_EQ(sheet.frames[0].name, "pig_blue.png") << "frames come sorted by name";

  const SpriteFrameData* red = frameNamed(sheet, "pig_red.png");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->rect, Rect(2, 4, 40, 42));
  EXPECT_FALSE(red->rotated);
  EXPECT_EQ(red->offset, Vec2(1.5f, -1));
  EXPECT_EQ(red->originalSize, Size(44, 46)) << "negated sizes are taken as their magnitude";
  // This frame names no original size, so its own size of 30 by 30 stands in.
  EXPECT_EQ(frameNamed(sheet, "pig_blue.png")->originalSize, Size(30, 30)) << "no original size: the frame's";
  EXPECT_TRUE(log.lines.empty());
}

TEST(SpriteSheet, ReadsFormatTwoByNameWithLooseSpacing) {
  ProblemLog log;
  engine::FileUtils::shared().setSearchPaths({SNOUTDASH_TEST_DATA "/plist"});
  SpriteSheetData sheet = engine::readSpriteSheetFile("sheet_format2.plist");
  // The search path is shared by the whole process; it is cleared as soon as the sheet is read,
  // ahead of the assertions that could end the test early.
  engine::FileUtils::shared().setSearchPaths({});

  // The sheet was asked for by bare name, yet the texture path comes out complete, in the folder
  // where the sheet was found.
  EXPECT_EQ(sheet.texturePath, fixture("board.png"));
  const SpriteFrameData* fence = frameNamed(sheet, "fence.png");
  ASSERT_NE(fence, nullptr);
  EXPECT_EQ(fence->rect, Rect(10, 20, 30, 40));
  EXPECT_TRUE(fence->rotated);
  EXPECT_EQ(fence->offset, Vec2(-2, 3));
  EXPECT_EQ(fence->originalSize, Size(34, 46));
  const SpriteFrameData* stone = frameNamed(sheet, "stone.png");
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->rect, Rect(64, 0, 16.5f, 8));
  EXPECT_FALSE(stone->rotated);
  EXPECT_TRUE(log.lines.empty());
}

TEST(SpriteSheet, ReadsFormatThreeWithAliasesAndADefaultTexture) {
  ProblemLog log;
  SpriteSheetData sheet = engine::readSpriteSheetFile(fixture("sheet_format3.plist"));
  EXPECT_EQ(sheet.texturePath, fixture("sheet_format3.png")) << "no texture named: the sheet's own name";
  // An alias counts as a frame of its own: star.png, its copy and coin.png make three.
  ASSERT_EQ(sheet.frames.size(), 3u);
  const SpriteFrameData* star = frameNamed(sheet, "star.png");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->rect, Rect(5, 6, 20, 22)) << "origin from textureRect, size from spriteSize";
  EXPECT_TRUE(star->rotated);
  EXPECT_EQ(star->offset, Vec2(1, -1));
  EXPECT_EQ(star->originalSize, Size(24, 24));
  const SpriteFrameData* alias = frameNamed(sheet, "star_copy.png");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->rect, star->rect);
  EXPECT_EQ(frameNamed(sheet, "coin.png")->rect, Rect(40, 0, 16, 16));
  EXPECT_TRUE(log.lines.empty());
}

TEST(SpriteSheet, BadBraceTextsReadAsZerosWithOneLine) {
  // In order: a missing number, a point instead of a rectangle, nothing at all, text after the
  // end, a letter for a number, and a missing last brace. None may be read in part: the first
  // gives four zeros, not 1 and 2 followed by zeros.
  const char* badTexts[] = {"{{1,2},{3}}", "{1,2}", "", "{{1,2},{3,4}}x", "{{a,2},{3,4}}", "{{1,2},{3,4}"};
  for (const char* text : badTexts) {
    SCOPED_TRACE(text);
    ProblemLog log;
    TempDir dir;
    std::string path = dir.write("bad.plist", sheetWithFrame(std::string("<key>frame</key><string>") + text +
                                                             "</string><key>offset</key><string>{1,1}</string>"
                                                             "<key>sourceSize</key><string>{4,4}</string>"));
    SpriteSheetData sheet = engine::readSpriteSheetFile(path);
    // The frame itself stays in the sheet; only its rectangle is lost.
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].rect, Rect());
    EXPECT_EQ(sheet.frames[0].offset, Vec2(1, 1)) << "the good fields of the frame stay";
    EXPECT_TRUE(log.exactlyOneNaming("bad.plist"));
  }
}

TEST(SpriteSheet, UnusableSheetsReadEmptyWithOneLine) {
  TempDir dir;
  struct Case {
    const char* label;
    std::string path;
  };
  // The format 9 sheet does have a frame entry, though an empty one, so it must be refused for its
  // format and not for a lack of frames.
  const Case cases[] = {
      {"missing", dir.file("missing.plist")},
      {"truncated", fixture("truncated.plist")},
      {"no frames", dir.write("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>")},
      {"unknown format", dir.write("format9.plist", sheetWithFrame("", 9))},
      {"not a sheet", fixture("array_root.plist")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ProblemLog log;
    SpriteSheetData sheet = engine::readSpriteSheetFile(c.path);
    EXPECT_TRUE(sheet.frames.empty());
    // The texture path must be empty as well, so a caller never gets a half-filled sheet.
    EXPECT_TRUE(sheet.texturePath.empty());
    EXPECT_TRUE(log.exactlyOneNaming(c.path));
  }
}

}  // namespace
