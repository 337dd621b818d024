/*
 * Checks that plist text and files become Value trees and that such trees can be written out and
 * read back. The reader tests go from well-formed files to unreadable ones, faulty entries,
 * unusual number forms and extreme nesting; the writer tests feed their output back to the reader
 * and compare the trees. Failure never shows as an exception here: the result is null, empty or
 * false, and a ProblemLog must hold exactly one line that names the source. The search paths of
 * FileUtils are shared state, so the test that sets them also clears them.
 */
#include "data_test_support.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"
#include "engine/data/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using data_test::fixture;
using data_test::ProblemLog;
using data_test::TempDir;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Wraps the integer 7 in the given number of arrays, the outermost included. A depth of 2 gives
// array, array, 7, so the number is reached by taking index 0 twice.
std::string nestedArrays(int depth) {
  std::string xml = "<plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  xml += "<integer>7</integer>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>";
}

TEST(PlistReader, ReadsAFileWrittenByAStandardTool) {
  ProblemLog log;
  Value root = engine::readPlistFile(fixture("sample.plist"));
  ASSERT_TRUE(root.isDictionary());

  EXPECT_EQ(root.at("name").asString(), "Snoutdash");
  EXPECT_EQ(root.at("unicode").asString(), "我的小猪 — ünïcödé");
  EXPECT_EQ(root.at("markup").asString(), "a < b && c > d");
  EXPECT_EQ(root.at("spaces").asString(), "  padded  ");
  EXPECT_TRUE(root.at("empty").isString());
  EXPECT_EQ(root.at("empty").asString(), "");

  EXPECT_EQ(root.at("count").type(), Value::Type::Integer);
  EXPECT_EQ(root.at("count").asInt(), 42);
  EXPECT_EQ(root.at("negative").asInt(), -7);
  // This is 2^53 + 1, which a double can't hold. A reader that went through a double would return
  // 9007199254740992.
  EXPECT_EQ(root.at("big").asInt64(), 9007199254740993);
  EXPECT_EQ(root.at("ratio").type(), Value::Type::Real);
  EXPECT_DOUBLE_EQ(root.at("ratio").asDouble(), 0.1);
  EXPECT_DOUBLE_EQ(root.at("scale").asDouble(), -2.5);
  // The element decides the type, not the digits: a real without a fraction must not turn into an
  // integer.
  EXPECT_EQ(root.at("whole").type(), Value::Type::Real);
  EXPECT_EQ(root.at("on"), Value(true));
  EXPECT_EQ(root.at("off"), Value(false));

  // The timestamp and the encoded block come back as their text, neither parsed nor decoded.
  EXPECT_EQ(root.at("when").asString(), "2024-03-01T12:30:00Z");
  EXPECT_EQ(root.at("blob").asString(), "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJw==");

  const Value& list = root.at("list");
  ASSERT_EQ(list.size(), 6u);
  // Writing size_t makes the argument an index, since at() also takes a key.
  EXPECT_EQ(list.at(size_t{1}).asString(), "two");
  EXPECT_DOUBLE_EQ(list.at(size_t{2}).asDouble(), 3.5);
  EXPECT_TRUE(list.at(size_t{4}).isArray());
  EXPECT_TRUE(list.at(size_t{5}).isDictionary());

  const Value& nested = root.at("nested");
  EXPECT_EQ(nested.at("levels").at(size_t{0}).at("targets").at("score").asInt(), 1500);
  EXPECT_EQ(nested.at("levels").at(size_t{1}).at("targets").size(), 0u);
  EXPECT_EQ(nested.at("grid").at(size_t{1}).at(size_t{2}).asInt(), 6);
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlistReader, ReadsByNameThroughTheSearchPaths) {
  ProblemLog log;
  engine::FileUtils::shared().setSearchPaths({SNOUTDASH_TEST_DATA "/plist"});
  ValueVector array = engine::readArrayFile("array_root.plist");
  // Cleared before the first assertion, because a failing ASSERT leaves the test at once and would
  // hand the search path on to later tests.
  engine::FileUtils::shared().setSearchPaths({});
  ASSERT_EQ(array.size(), 3u);
  EXPECT_EQ(array[0].asString(), "first");
  EXPECT_EQ(array[2].at("third"), Value(true));
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlistReader, UnreadableFilesReadEmptyWithOneLineNamingThem) {
  struct Case {
    const char* file;
    bool expectDictionary;  // read with readDictionaryFile, else readArrayFile
  };
  // Well-formed files count as unreadable too when their root has the wrong type: sample.plist
  // holds a dictionary but is asked for as an array, and array_root.plist the reverse.
  const Case cases[] = {
      {"truncated.plist", true},  {"empty.plist", true},        {"string_root.plist", true},   {"sample.plist", false},
      {"array_root.plist", true}, {"no_such_file.plist", true}, {"no_such_file.plist", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.expectDictionary ? " as a dict" : " as an array"));
    ProblemLog log;
    if (c.expectDictionary) {
      EXPECT_TRUE(engine::readDictionaryFile(fixture(c.file)).empty());
    } else {
      EXPECT_TRUE(engine::readArrayFile(fixture(c.file)).empty());
    }
    EXPECT_TRUE(log.exactlyOneNaming(c.file));
  }
  // readPlistFile accepts more than one kind of root, so the files that failed above only for
  // their root type are left out.
  for (const char* file : {"truncated.plist", "empty.plist", "no_such_file.plist"}) {
    SCOPED_TRACE(file);
    ProblemLog log;
    EXPECT_TRUE(engine::readPlistFile(fixture(file)).isNull());
    EXPECT_TRUE(log.exactlyOneNaming(file));
  }
}

TEST(PlistReader, AMissingNameIsLoggedByTheNameAsked) {
  ProblemLog log;
  EXPECT_TRUE(engine::readPlistFile("level999.plist").isNull());
  // The quotes belong to the text looked for: the line has to give the name as it was passed, not
  // a path built from it.
  EXPECT_TRUE(log.exactlyOneNaming("\"level999.plist\""));
}

TEST(PlistReader, FaultyEntriesAreDroppedAndReportedInOneLine) {
  ProblemLog log;
  // Six faults in one document: an unknown element, a key with no value, a number that doesn't
  // parse, a value with no key, an unknown element inside an array and a repeated key. Reading
  // goes on past each of them, and together they may cost only one log line.
  Value root = engine::parsePlistString(R"(<plist version="1.0"><dict>
      <key>good</key><integer>1</integer>
      <key>unknown</key><banana/>
      <key>lonely</key>
      <key>bad</key><integer>twelve</integer>
      <real>2.5</real>
      <key>list</key><array><integer>1</integer><set/><integer>3</integer></array>
      <key>good</key><integer>2</integer>
    </dict></plist>)",
                                        "faulty.plist");
  EXPECT_EQ(root.at("good").asInt(), 2) << "the last of duplicate keys wins";
  EXPECT_TRUE(root.at("unknown").isNull());
  EXPECT_TRUE(root.at("lonely").isNull());
  EXPECT_EQ(root.at("bad"), Value(0)) << "bad numbers read as zero";
  // The dropped element leaves no hole: 3 moves up from index 2 to index 1.
  EXPECT_EQ(root.at("list"), Value(ValueVector{Value(1), Value(3)}));
  ASSERT_TRUE(log.exactlyOneNaming("faulty.plist"));
  EXPECT_NE(log.lines[0].find("<banana>"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("line 3"), std::string::npos) << log.lines[0];
}

TEST(PlistReader, AcceptsTheNumberFormsOfOtherWriters) {
  ProblemLog log;
  Value root = engine::parsePlistString(R"(<plist><array>
      <integer> 12 </integer><integer>-0x10</integer><integer>+3</integer>
      <real>1E3</real><real>-inf</real><real>.5</real><real>7</real>
      <integer>-9223372036854775808</integer>
    </array></plist>)",
                                        "numbers");
  EXPECT_EQ(root.at(size_t{0}).asInt(), 12);
  EXPECT_EQ(root.at(size_t{1}).asInt(), -16);
  EXPECT_EQ(root.at(size_t{2}).asInt(), 3);
  EXPECT_DOUBLE_EQ(root.at(size_t{3}).asDouble(), 1000.0);
  EXPECT_TRUE(std::isinf(root.at(size_t{4}).asDouble()));
  EXPECT_DOUBLE_EQ(root.at(size_t{5}).asDouble(), 0.5);
  EXPECT_EQ(root.at(size_t{6}).type(), Value::Type::Real);
  // The lowest int64 has no positive counterpart, so reading the digits first and negating
  // afterwards would overflow.
  EXPECT_EQ(root.at(size_t{7}).asInt64(), INT64_MIN);
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

TEST(PlistReader, NestingIsCappedWithoutExhaustingTheStack) {
  {
    ProblemLog log;
    // Exactly the permitted depth must still be read in full; the loop below walks down one array
    // per level to the 7 in the middle.
    Value root = engine::parsePlistString(nestedArrays(engine::kMaxPlistDepth), "deep.plist");
    const Value* v = &root;
    for (int i = 0; i < engine::kMaxPlistDepth; ++i) v = &v->at(size_t{0});
    EXPECT_EQ(v->asInt(), 7);
    EXPECT_TRUE(log.lines.empty());
  }
  // The first depth pins the limit to the exact level. The second is deep enough that descending
  // through the whole input before refusing it could run out of stack.
  for (int depth : {engine::kMaxPlistDepth + 1, 200000}) {
    SCOPED_TRACE(depth);
    ProblemLog log;
    EXPECT_TRUE(engine::parsePlistString(nestedArrays(depth), "too_deep.plist").isNull());
    EXPECT_TRUE(log.exactlyOneNaming("too_deep.plist"));
  }
}

TEST(PlistWriter, RoundTripsEveryValueKind) {
  ProblemLog log;
  Value sample = engine::readPlistFile(fixture("sample.plist"));
  ValueMap extra = sample.asValueMap();
  // Characters that are hard to carry through XML: markup signs need escaping, a raw carriage
  // return would be read back as a newline, and the bell isn't allowed in XML 1.0 at all.
  extra["controls"] = Value(std::string("tab\tline\ncr\rbell\x07 <&> \"quoted\" 'single'"));
  extra["key <&>"] = Value(1);
  // The smallest positive double and, below, the lowest finite one. They survive only if the
  // writer prints enough digits and the reader accepts the whole exponent range.
  extra["tiny"] = Value(5e-324);
  extra["huge"] = Value(-1.7976931348623157e308);
  extra["nothing"] = Value();
  Value original(std::move(extra));

  TempDir dir;
  std::string path = dir.file("round_trip.plist");
  ASSERT_TRUE(engine::writePlistFile(path, original));
  Value back = engine::readPlistFile(path);

  // Two values can't come back as they were: null returns as an empty string and the bell as
  // U+FFFD. The rest must be equal, types included.
  ValueMap expected = original.asValueMap();
  expected["nothing"] = Value("");
  expected["controls"] = Value("tab\tline\ncr\rbell\uFFFD <&> \"quoted\" 'single'");
  EXPECT_EQ(back, Value(expected));
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlistWriter, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  ProblemLog log;
  ValueMap map;
  // Three kinds of bad bytes: a lead byte with nothing after it, two bytes that never occur in
  // UTF-8, and the first two bytes of a three-byte character. The last pair becomes a single
  // U+FFFD, while FF and FE become one each. Keys are repaired like values.
  map["caf\xE9"] = Value(std::string("\xFF\xFE half \xE4\xB8 end"));
  std::string xml = engine::toPlistXml(Value(map));
  EXPECT_EQ(engine::xmlTextProblem(xml), "") << "any XML reader can read it";
  Value back = engine::parsePlistString(xml, "replaced.plist");
  EXPECT_EQ(back, Value(ValueMap{{"caf\uFFFD", Value("\uFFFD\uFFFD half \uFFFD end")}}));
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlistWriter, ReportsAFileThatCannotBeWritten) {
  ProblemLog log;
  TempDir dir;
  // The parent folder doesn't exist, and the writer is expected to fail rather than create it.
  std::string path = dir.file("missing_folder/out.plist");
  EXPECT_FALSE(engine::writePlistFile(path, Value(ValueMap{})));
  EXPECT_TRUE(log.exactlyOneNaming(path));
}

}  // namespace
