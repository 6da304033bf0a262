/*
 * These tests check clsCmcProfileIO's key=value settings file in a temporary folder, in the OPTION
 * section. They cover key lookup per section, the text written for each value type and what
 * reading makes of it, and when a call returns false. They also cover updates that keep foreign
 * lines, path and name splitting, and a user-folder file read before the program folder's file.
 * The fixture's helpers read and write the file raw in binary mode, so line endings are compared
 * exactly.
 */
#include "adjust/link/clsCmcProfileIO.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

class clsCmcProfileIOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The path needs its trailing slash, since Path is kept with one and the file name is
        // appended to it.
        prof.Path(dir.path().toStdString() + "/");
        prof.Name("PR52QXADJ.rs");
        prof.Section("OPTION");
    }

    std::string file() const { return prof.GetMyProfile(); }

    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

    std::string contents() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir dir;
    clsCmcProfileIO prof;
};

} // namespace

TEST_F(clsCmcProfileIOTest, MissingFileGivesTheDefault)
{
    int32_t v = 0;
    // With no file, the default is returned as success and no file is created.
    EXPECT_TRUE(prof.loadData("ComPort", v, int32_t{1}));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(clsCmcProfileIOTest, ReadsTheKeyOfItsSectionOnly)
{
    // The section and key names match without regard to case, and blanks around '=' are ignored;
    // the same key in another section is not read.
    write("[OTHER]\nComPort=9\n[option]\ncomport = 4\n");
    int32_t v = 0;
    EXPECT_TRUE(prof.loadData("ComPort", v, int32_t{1}));
    EXPECT_EQ(v, 4);
}

TEST_F(clsCmcProfileIOTest, DefaultOfAnotherTypeReadsNothing)
{
    write("[OPTION]\nComPort=4\n");
    int32_t v = 7;
    // A default whose type differs from the target's type reads nothing; a type with no conversion
    // fails both ways.
    EXPECT_FALSE(prof.loadData("ComPort", v, int16_t{1}));
    EXPECT_EQ(v, 7);
    struct Unsupported {
    } u;
    EXPECT_FALSE(prof.saveData("X", u));
    EXPECT_FALSE(prof.loadData("X", u));
}

TEST_F(clsCmcProfileIOTest, ValueTextsByType)
{
    EXPECT_TRUE(prof.saveData("B", false));
    EXPECT_TRUE(prof.saveData("N", int16_t{-5}));
    EXPECT_TRUE(prof.saveData("D", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    EXPECT_TRUE(prof.saveData("S", std::string("text  ")));
    // A bool is written as 0 or 1, and a date-time as year.month.day-hour:minute:second with
    // padded fields; string values keep their trailing blanks in the file.
    EXPECT_EQ(contents(), "[OPTION]\nB=0\nN=-5\nD=2026.03.04-05:06:07\nS=text  \n");

    bool b = true;
    EXPECT_TRUE(prof.loadData("B", b));
    EXPECT_FALSE(b);
    int16_t n = 0;
    EXPECT_TRUE(prof.loadData("N", n));
    EXPECT_EQ(n, -5);
    QDateTime d;
    EXPECT_TRUE(prof.loadData("D", d));
    EXPECT_EQ(d, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    std::string s;
    EXPECT_TRUE(prof.loadData("S", s));
    EXPECT_EQ(s, "text"); // trailing blanks removed
}

TEST_F(clsCmcProfileIOTest, ReadingConversions)
{
    write("[OPTION]\nYes=yes\nWord=abc\nBig=70000\nEmpty=\nShortDate=2026.03.04\n");
    bool b = false;
    EXPECT_TRUE(prof.loadData("Yes", b));
    EXPECT_TRUE(b);
    int32_t v = 3;
    // Text that is not a number still counts as read, but the target is left as it was.
    EXPECT_TRUE(prof.loadData("Word", v)); // not a number: unchanged, still read
    EXPECT_EQ(v, 3);
    int16_t w = 2;
    // 70000 is above the int16 maximum of 32767, so the value is not stored.
    EXPECT_TRUE(prof.loadData("Big", w)); // does not fit 16 bits
    EXPECT_EQ(w, 2);
    // An empty value counts as not read.
    EXPECT_FALSE(prof.loadData("Empty", v));
    QDateTime d(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_TRUE(prof.loadData("ShortDate", d));
    // A date without its time part is not parsed, and the old value stays.
    EXPECT_EQ(d, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    std::string s;
    EXPECT_FALSE(prof.loadData("Missing", s, std::string()));
}

TEST_F(clsCmcProfileIOTest, LongValuesComeBackCut)
{
    const std::string longText(300, 'x');
    EXPECT_TRUE(prof.saveData("L", longText));
    std::string s;
    EXPECT_TRUE(prof.loadData("L", s));
    // A 300-character value is written, but only 254 characters come back.
    EXPECT_EQ(s, std::string(254, 'x'));
}

TEST_F(clsCmcProfileIOTest, RoundTripKeepsForeignLines)
{
    write("; kept comment\r\n[OPTION]\r\nComPort=3\r\nOwn=x\r\n\r\n[OTHER]\r\nComPort=8\r\n");
    EXPECT_TRUE(prof.saveData("ComPort", int16_t{5}));
    EXPECT_TRUE(prof.saveData("ComAutoRelease", int16_t{2}));
    // The existing key is replaced in place, and the new key is added after its section's last
    // entry, before the blank line. The other section and the CRLF endings are untouched.
    EXPECT_EQ(contents(), "; kept comment\r\n[OPTION]\r\nComPort=5\r\nOwn=x\r\n"
                          "ComAutoRelease=2\r\n\r\n[OTHER]\r\nComPort=8\r\n");
    int32_t v = 0;
    EXPECT_TRUE(prof.loadData("ComAutoRelease", v, int32_t{0}));
    EXPECT_EQ(v, 2);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) {
        (void)e;
        ++files;
    }
    // One file in the folder shows the save left no working file behind.
    EXPECT_EQ(files, 1);
}

TEST_F(clsCmcProfileIOTest, LineBreaksCannotBeWrittenIntoTheFile)
{
    // A line break in a value or key could start a new section, so the save is refused and no file
    // is created.
    EXPECT_FALSE(prof.saveData("Key", std::string("1\n[Evil]")));
    EXPECT_FALSE(prof.saveData("Ke\ny", int16_t{1}));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(clsCmcProfileIOTest, UnwritableFolderGivesFalse)
{
    // The missing subfolder is not created, so the save fails.
    prof.Path(dir.path().toStdString() + "/missing/");
    EXPECT_FALSE(prof.saveData("ComPort", int16_t{1}));
}

TEST_F(clsCmcProfileIOTest, PathsAndNames)
{
    clsCmcProfileIO p;
    EXPECT_EQ(p.Name(), "Profile.INI");
    EXPECT_EQ(p.Path(), "");
    p.SetCurrentPath();
    ASSERT_FALSE(p.Path().empty());
    EXPECT_EQ(p.Path().back(), '/');
    // The current folder ends in exactly one slash.
    EXPECT_NE(p.Path().substr(p.Path().size() >= 2 ? p.Path().size() - 2 : 0), "//");
    p.FullPath("/opt/tools/PR52QXADJ.rs");
    EXPECT_EQ(p.Path(), "/opt/tools/");
    EXPECT_EQ(p.Name(), "PR52QXADJ.rs");
    EXPECT_EQ(p.FullPath(), "/opt/tools/PR52QXADJ.rs");
    p.FullPath("/x.rs");
    // A file directly under the root keeps "/" as its path.
    EXPECT_EQ(p.Path(), "/");
    p.SetCurrentPath();
    const std::string own = p.Path();
    p.FullPath("only.rs");
    // A name without a folder keeps the path set before.
    EXPECT_EQ(p.Path(), own);
    EXPECT_EQ(p.Name(), "only.rs");
    // The string is cut at its first NUL, so "ab\0cd" gives "ab".
    EXPECT_EQ(clsCmcProfileIO::StripTerminator(std::string("ab\0cd", 5)), "ab");
}

// With a user folder, writes go there and its keys win; the program folder's file is
// still read for keys the user's file lacks, and is never written.
TEST_F(clsCmcProfileIOTest, UserFolderIsWrittenAndReadFirst)
{
    write("[OPTION]\nComPort=3\nComAutoRelease=2\n");
    const std::string user = dir.path().toStdString() + "/config/Velk/";
    prof.UserPath(user);
    // Once a user folder is set, writes go to the file of the same name there.
    EXPECT_EQ(prof.WriteProfile(), user + "PR52QXADJ.rs");
    ASSERT_TRUE(prof.saveData("ComPort", int16_t{5}));
    // The program folder's file is unchanged after the save.
    EXPECT_EQ(contents(), "[OPTION]\nComPort=3\nComAutoRelease=2\n");
    std::ifstream in(user + "PR52QXADJ.rs", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    // The user file, created along with its missing folders, holds only the key that was saved.
    EXPECT_EQ(saved.str(), "[OPTION]\nComPort=5\n");

    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"ComPort", 5}, {"ComAutoRelease", 2}, {"Missing", 9}};
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_TRUE(prof.loadData(c.key, v, int32_t{9}));
        EXPECT_EQ(v, c.expected) << c.key;
    }
}
