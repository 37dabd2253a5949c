/*
 * Tables of paths and expected parts pin how split_path divides a path into drive, directory, base
 * name and extension. Each row's path is split once and doubles as the failure message, so a bad
 * row names itself. The first table covers where the cuts fall, the second shows that long
 * directories come back whole, and the third that the limits on name and extension count
 * characters, not bytes.
 */
#include "convert/path_split.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitPath, Components) {
  const struct {
    const char* path;
    const char* drive;
    const char* directory;
    const char* base_name;
    const char* extension;
  } cases[] = {
      {"PTS.TXT", "", "", "PTS", ".TXT"},
      {"C:\\SURVEY\\PTS.TXT", "C:", "\\SURVEY\\", "PTS", ".TXT"},
      {"DATA/SUB/PTS", "", "DATA/SUB/", "PTS", ""},
      {"PTS.", "", "", "PTS", "."},
      {"LONGNAME1.TXT", "", "", "LONGNAME", ".TXT"},
      {"A.LONGEXT", "", "", "A", ".LON"},
      {"DIR.X/FILE", "", "DIR.X/", "FILE", ""},
      {"A.B.C", "", "", "A.B", ".C"},
      {"SUB/..", "", "SUB/..", "", ""},
      {".", "", ".", "", ""},
      {"   PTS.TXT", "", "", "PTS", ".TXT"},
      {"AB:C.TXT", "", "", "AB:C", ".TXT"},
      {"*.TXT", "", "", "*", ".TXT"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(SplitPath, LongPathsAreSplitWhole) {
  // Directories of any depth, and a final component beyond the 80th character.
  std::string deep = "C:/" + std::string(90, 'D') + "/" + std::string(200, 'E') + "/";
  const struct {
    std::string path;
    std::string directory;
    const char* base_name;
    const char* extension;
  } cases[] = {
      {std::string(70, 'D') + "/N.TXT", std::string(70, 'D') + "/", "N", ".TXT"},
      {"A/" + std::string(90, 'B') + "/NAME.TXT", "A/" + std::string(90, 'B') + "/", "NAME",
       ".TXT"},
      {std::string(75, 'A') + "/LONGNAME.TXT", std::string(75, 'A') + "/", "LONGNAME", ".TXT"},
      {deep + "LONGNAME1.TEXT", deep.substr(2), "LONGNAME", ".TEX"},
      {deep + "..", deep.substr(2) + "..", "", ""},
  };
  for (const auto& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
  // The expected directories above use deep.substr(2) to drop the two characters of C:, so the
  // drive is checked here instead.
  EXPECT_EQ(split_path(deep + "X").drive, "C:");
}

// GRUNDST plus one two-byte letter fills the limit of eight with nine bytes. The three surrogate
// sequences are nine invalid bytes, so the ninth is dropped, and a four-byte sequence that stops
// after three bytes leaves only its first byte behind seven letters.
TEST(SplitPath, NamesAreCutByCharactersNeverInsideOne) {
  const struct {
    const char* path;
    const char* base_name;
    const char* extension;
  } cases[] = {
      {"GRUNDST\u00dcCKE.TXT", "GRUNDST\u00dc", ".TXT"},  // Latin, 2 bytes each
      {"\u03a3\u0397\u039c\u0395\u0399\u0391\u039a\u0391.\u03a3\u0397\u039c",  // Greek
       "\u03a3\u0397\u039c\u0395\u0399\u0391\u039a\u0391", ".\u03a3\u0397\u039c"},
      {"\u4e2d\u6587\u70b9\u4e2d\u6587\u70b9\u4e2d\u6587\u70b9.\u6587\u4ef6\u540d\u79f0",  // CJK
       "\u4e2d\u6587\u70b9\u4e2d\u6587\u70b9\u4e2d\u6587", ".\u6587\u4ef6\u540d"},
      {"\u4e2d\u6587\u70b9.TXT", "\u4e2d\u6587\u70b9", ".TXT"},
      {"ABCDEFG\U0001f5fa\U0001f5fa.TXT", "ABCDEFG\U0001f5fa", ".TXT"},  // 4 bytes
      // Bytes that are not UTF-8 count one each: Latin-1 names, a lone lead byte, and
      // sequences that only look like UTF-8 (overlong, a surrogate, beyond U+10FFFF).
      {"GRUNDST\xdc\xdc"
       "CKE.TXT",
       "GRUNDST\xdc", ".TXT"},
      {"ABCDEF\xc3", "ABCDEF\xc3", ""},
      {"ABCDEFG\xc3.TXT", "ABCDEFG\xc3", ".TXT"},
      {"\xc0\x80\xc0\x80\xc0\x80\xc0\x80", "\xc0\x80\xc0\x80\xc0\x80\xc0\x80", ""},
      {"\xed\xa0\x80\xed\xa0\x80\xed\xa0\x80", "\xed\xa0\x80\xed\xa0\x80\xed\xa0", ""},
      {"\xf4\x90\x80\x80\xf4\x90\x80\x80", "\xf4\x90\x80\x80\xf4\x90\x80\x80", ""},
      {"AAAAAAA\xf0\x9f\x97.TXT", "AAAAAAA\xf0", ".TXT"},
  };
  for (const auto& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

}  // namespace
