/*
 * Checks how FileUtils turns names into paths, reads files, and picks the folder for saved data.
 * Search paths are tried in order and the first match wins, while absolute paths bypass them.
 * Temporary folders hold the files, and a ProblemLog tells quiet lookups from reads that report a
 * problem.
 */
#include "data_test_support.h"
#include "engine/data/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using data_test::ProblemLog;
using data_test::TempDir;
using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
 protected:
  // The tests work on the one shared instance, so what they set has to be cleared or it would leak
  // into the next test.
  void TearDown() override {
    files().setSearchPaths({});
    files().setWritablePath("");
  }
  static FileUtils& files() { return FileUtils::shared(); }
};

TEST_F(FileUtilsTest, FindsNamesInSearchPathOrder) {
  ProblemLog log;
  TempDir first, second;
  first.write("shared.txt", "first");
  second.write("shared.txt", "second");
  second.write("only_second.txt", "2");
  second.write("fonts/title.fnt", "font");

  // One path is given without a closing slash and one with it. Both are stored with exactly one,
  // so a name can be appended directly.
  files().setSearchPaths({first.path(), second.path() + "/"});
  EXPECT_EQ(files().searchPaths(), (std::vector<std::string>{first.path() + "/", second.path() + "/"}));
  EXPECT_EQ(files().fullPathForFilename("shared.txt"), first.file("shared.txt"));
  EXPECT_EQ(files().fullPathForFilename("only_second.txt"), second.file("only_second.txt"));
  EXPECT_EQ(files().fullPathForFilename("fonts/title.fnt"), second.file("fonts/title.fnt"));
  EXPECT_EQ(files().getStringFromFile("shared.txt"), "first");

  // Adding a folder that is already listed, this time at the front, makes its copy of shared.txt
  // win.
  files().addSearchPath(second.path(), /*front=*/true);
  EXPECT_EQ(files().getStringFromFile("shared.txt"), "second");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilsTest, ResolvesAbsolutePathsAsTheyStand) {
  TempDir dir;
  std::string path = dir.write("a.txt", "x");
  // A search path that cannot match, so the hit below can come only from the absolute path itself.
  files().setSearchPaths({"/nonexistent"});
  EXPECT_EQ(files().fullPathForFilename(path), path);
  EXPECT_EQ(files().fullPathForFilename(dir.file("b.txt")), "");
}

TEST_F(FileUtilsTest, MissingFilesAreNotFoundQuietlyButReadsLogThem) {
  ProblemLog log;
  TempDir dir;
  // A folder whose name looks like an image, to show that existing under the right name is not
  // enough.
  std::filesystem::create_directories(dir.file("folder.png"));
  files().setSearchPaths({dir.path()});
  EXPECT_EQ(files().fullPathForFilename("nothing.png"), "");
  EXPECT_EQ(files().fullPathForFilename("folder.png"), "") << "a folder is not a file";
  EXPECT_EQ(files().fullPathForFilename(""), "");
  EXPECT_FALSE(files().isFileExist("nothing.png"));
  EXPECT_TRUE(log.lines.empty()) << "lookups log nothing";

  EXPECT_EQ(files().getStringFromFile("nothing.png"), "");
  EXPECT_TRUE(log.exactlyOneNaming("nothing.png"));
  // exactlyOneNaming() counts all collected lines, so the first problem has to go before the
  // second is checked.
  log.lines.clear();
  EXPECT_TRUE(files().getDataFromFile("folder.png").empty());
  EXPECT_TRUE(log.exactlyOneNaming("folder.png"));
  // This static read returns nullopt for a missing file, where getStringFromFile() returns an
  // empty string.
  EXPECT_EQ(FileUtils::readFileAt(dir.file("nothing.png")), std::nullopt);
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
  TempDir dir;
  // The explicit length is needed because the bytes start with a NUL, which would otherwise end
  // the string at once.
  std::string bytes("\x00\xff\r\n\x1a end", 8);
  std::string path = dir.write("blob.bin", bytes);
  std::vector<uint8_t> data = files().getDataFromFile(path);
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
  EXPECT_EQ(FileUtils::readFileAt(path), bytes);
  EXPECT_EQ(FileUtils::readFileAt(dir.write("empty", "")), "") << "an empty file is not a missing one";
}

TEST_F(FileUtilsTest, WorksOutPathsBesideAFile) {
  EXPECT_EQ(FileUtils::directoryOf("/res/sheets/pigs.plist"), "/res/sheets/");
  EXPECT_EQ(FileUtils::directoryOf("pigs.plist"), "");
  EXPECT_EQ(FileUtils::pathBeside("/res/sheets/pigs.plist", "pigs.png"), "/res/sheets/pigs.png");
  EXPECT_EQ(FileUtils::pathBeside("/res/sheets/pigs.plist", "/abs/pigs.png"), "/abs/pigs.png");
  EXPECT_EQ(FileUtils::pathBeside("pigs.plist", "pigs.png"), "pigs.png");
}

TEST_F(FileUtilsTest, ChoosesTheWritableFolder) {
  // Restores the environment variables it changes.
  struct EnvGuard {
    std::string name;
    std::optional<std::string> old;
    explicit EnvGuard(std::string n) : name(std::move(n)) {
      // A variable that was not set leaves old without a value, and the destructor then removes it
      // instead of setting it to empty text.
      if (const char* v = std::getenv(name.c_str())) old = v;
    }
    ~EnvGuard() {
      if (old)
        ::setenv(name.c_str(), old->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  } xdg("XDG_DATA_HOME"), home("HOME");

  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  ::setenv("HOME", "/home/player", 1);
  // The default comes without a closing slash, and writablePath() adds one.
  EXPECT_EQ(FileUtils::defaultWritablePath(), "/data/home/snoutdash");
  EXPECT_EQ(files().writablePath(), "/data/home/snoutdash/");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is passed over as if it were not set, and the folder is built from
  // HOME.
  EXPECT_EQ(FileUtils::defaultWritablePath(), "/home/player/.local/share/snoutdash");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileUtils::defaultWritablePath(), "/home/player/.local/share/snoutdash");

  files().setWritablePath("/tmp/saves");
  EXPECT_EQ(files().writablePath(), "/tmp/saves/");
}

}  // namespace
