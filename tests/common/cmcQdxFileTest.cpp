/*
 * Tests cmcQdxFile, which saves a byte image (cmcEeprom) as text and loads it back. The text has a
 * hex header of model and sub-code, '#' lines for a comment and a map revision, then data lines of
 * address, count and bytes. The fixture supplies a 32-byte image, an overlay of error texts
 * installed as the global cmcGTex, and scripted message boxes that record what would be shown.
 * Tests cover the exact saved text, line breaking, a full round trip, every load result, the model
 * and revision callbacks, coverage against an address map, the error boxes and how a save replaces
 * an existing file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"
#include "platform/MessageService.h"
#include "support/TempDir.h"

namespace
{
// Gives the application title and one message per file error code; ShowError looks them up through
// gGTex, and the box checks compare against these texts.
const char kOverlay[] = "#GI_Sys_AppTitle\n"
                        "Test Title\n"
                        "#GI_Mess_FileErr_Headline\n"
                        "File error\n"
                        "#GI_Mess_FileErr_FileOpen\n"
                        "Cannot open\n"
                        "#GI_Mess_FileErr_FileAccess\n"
                        "Cannot write\n"
                        "#GI_Mess_FileErr_Model\n"
                        "Other model\n"
                        "#GI_Mess_FileErr_Extra\n"
                        "Other sub-code\n"
                        "#GI_Mess_FileErr_MapRev\n"
                        "Other layout\n"
                        "#GI_Mess_FileErr_Format\n"
                        "Bad line\n"
                        "#GI_Mess_FileErr_Coverage\n"
                        "Data missing\n"
                        "#GI_Mess_FileErr_Data\n"
                        "Data outside\n"
                        "#GI_Mess_FileErr_Newer\n"
                        "Newer data\n"
                        "#End_Of_Ovl\n";

// Model 0x2727, sub-code 0 and map revision 1, all of which the fixture accepts.
const char kHeader[] = "27270000\n#Comment=ABC\n#MapRev=1\n";

// A 32-byte image with model code 0x2727, sub-code 0 and a map of it all.
class QdxFile : public testing::Test
{
protected:
    void SetUp() override
    {
        tex.SetFile(dir.Write("T.OVL", kOverlay));
        // Error boxes read their texts through this global, and TearDown clears it before the
        // member overlay is destroyed.
        gGTex = &tex;
        image.SetSize(32);
        file.SetImage(&image);
        file.SetModelCode(0x2727);
        file.SetSubCode(0);
        // Records each offered revision and accepts only 1, so tests can check both the parsed
        // value and the refusal.
        file.SetMapRevCheck([this](int rev) {
            offeredRev = rev;
            return rev == 1 ? 1 : 0;
        });
    }
    void TearDown() override { gGTex = nullptr; }

    // Each load starts like a fresh reader: revision -1 until the file names one.
    int LoadText(const std::string& text, const dst_AdrRange* map = kMap)
    {
        file.SetMapRev(-1);
        return file.Load(dir.Write("in.qdx", text), map);
    }
    std::string LastBox() const { return boxes.shown.empty() ? "" : boxes.shown.back().text; }

    // One range covering all 32 bytes, closed by cmcAdrRangeEnd.
    static constexpr dst_AdrRange kMap[] = {{0, 31}, cmcAdrRangeEnd};

    TempDir dir;
    cmcGTex tex;
    plat::ScriptedMessages boxes;
    // Declared after boxes, so it is built after and destroyed before the recorder it installs.
    plat::ScopedMessageService useBoxes{boxes};
    cmcEeprom image;
    cmcQdxFile file;
    // A value none of the test files name, so a test can tell whether the callback ran.
    int offeredRev = -100;
};

// The data line of the 16 bytes at adr, each holding its own address.
std::string Line16(int adr, const std::string& lineEnd = "\n")
{
    char head[8];
    // Four address digits and a count of 0x10; for adr 0x10 the head is "001010", seven characters
    // plus the terminator.
    std::snprintf(head, sizeof head, "%04X10", adr);
    std::string s = head;
    for (int i = 0; i < 16; ++i) {
        char b[3];
        // Each byte equals its address, so the second line carries 10 to 1F and loaded bytes can
        // be checked one by one.
        std::snprintf(b, sizeof b, "%02X", adr + i);
        s += b;
    }
    return s + lineEnd;
}

std::string Image32Lines(const std::string& lineEnd)
{
    return Line16(0x00, lineEnd) + Line16(0x10, lineEnd);
}
} // namespace

TEST_F(QdxFile, WritesTheDocumentedLines)
{
    const uint8_t bytes[] = {1, 2, 3};
    image.SetBlock(0x0E, bytes, 3);
    file.SetComment("ABC");
    file.SetMapRev(1);
    const dst_AdrRange map[] = {{0x000E, 0x0010}, cmcAdrRangeEnd};
    ASSERT_EQ(file.Save(dir.Path("out.qdx"), map), FileErr_None);
    // Bytes 0x0E and 0x0F end the first 16-byte block, so the range splits into "000E" with count
    // 02 and bytes 01 02, then "0010" with count 01 and byte 03; every line ends with CR LF.
    EXPECT_EQ(dir.Read("out.qdx"),
              "27270000\r\n#Comment=ABC\r\n#MapRev=1\r\n000E020102\r\n00100103\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QdxFile, DataLinesBreakAtSixteenByteBoundariesAndRanges)
{
    struct Case {
        std::vector<dst_AdrRange> map;
        std::string data;
    };
    // 0x05..0x14 splits at 0x10 into 0x0B bytes and 5. Ranges are written in map order, not
    // sorted. {0x10, 0x20} reaches past the 32-byte image, and neither it nor the range after it
    // is written.
    const Case cases[] = {
        {{{0x05, 0x14}, cmcAdrRangeEnd}, "00050B0000000000000000000000\r\n0010050000000000\r\n"},
        {{{0x1E, 0x1F}, {0x00, 0x00}, cmcAdrRangeEnd}, "001E020000\r\n00000100\r\n"},
        {{{0x00, 0x00}, {0x10, 0x20}, {0x02, 0x02}, cmcAdrRangeEnd}, "00000100\r\n"},
        {{cmcAdrRangeEnd}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(file.Save(dir.Path("out.qdx"), c.map.data()), FileErr_None);
        // Without SetComment and SetMapRev, the header carries an empty comment and revision -1.
        EXPECT_EQ(dir.Read("out.qdx"), "27270000\r\n#Comment=\r\n#MapRev=-1\r\n" + c.data);
    }
}

TEST_F(QdxFile, FullFirstSeriesImageReadsBackIdentical)
{
    cmcEeprom full, back;
    // 8160 bytes are 510 full 16-byte lines, which the line count below adds to the three header
    // lines.
    full.SetSize(8160);
    std::mt19937 random(7);
    for (int a = 0; a < 8160; ++a)
        full.SetByte(a, static_cast<uint8_t>(random()));
    // The entry {1, 0}, with its start above its end, closes the list here.
    const dst_AdrRange map[] = {{0x0000, 0x1FDF}, {1, 0}};

    cmcQdxFile out;
    out.SetImage(&full);
    out.SetModelCode(0x0023);
    out.SetSubCode(0x1002);
    out.SetComment("full image");
    out.SetMapRev(3);
    ASSERT_EQ(out.Save(dir.Path("full.qdx"), map), FileErr_None);
    const std::string text = dir.Read("full.qdx");
    // 42 characters cover the three header lines: 10, 21 and 11 including CR LF.
    EXPECT_EQ(text.substr(0, 42), "00231002\r\n#Comment=full image\r\n#MapRev=3\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 510);

    back.SetSize(8160);
    // Prefilling makes any byte the load did not write show up in the comparison.
    back.Fill(0x5A);
    cmcQdxFile in;
    in.SetImage(&back);
    in.SetModelCode(0x0023);
    in.SetSubCode(0x1002);
    in.SetMapRevCheck([](int rev) { return rev == 3; });
    ASSERT_EQ(in.Load(dir.Path("full.qdx"), map), FileErr_None);
    EXPECT_TRUE(back.IsSame(full));
    EXPECT_EQ(in.GetMapRev(), 3);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QdxFile, CrLfAndLfReadTheSame)
{
    const std::string lf = std::string(kHeader) + Image32Lines("\n");
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    ASSERT_EQ(LoadText(lf), FileErr_None);
    cmcEeprom fromLf;
    fromLf.Assign(image);
    // Clearing between the loads makes the comparison depend on the CR LF load alone.
    image.Fill(0);
    ASSERT_EQ(LoadText(crlf), FileErr_None);
    EXPECT_TRUE(image.IsSame(fromLf));
    EXPECT_EQ(image.GetByte(0x1F), 0x1F);
}

TEST_F(QdxFile, LoadResults)
{
    const std::string data = Image32Lines("\n");
    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    // Hex digits may be lower case, and data lines and '#' lines may come in any order. The header
    // must be exactly eight hex digits plus a line end. A refused revision is reported before an
    // empty-line format error. "MapRev=" inside the comment does not count. A NUL makes the line a
    // format error.
    const Case cases[] = {
        {"whole image", kHeader + data, FileErr_None},
        {"lower-case digits",
         kHeader + std::string("00001000010203040506070809101112131415\n"
                               "001010111213141516171819202122232425ab\n"),
         FileErr_None},
        {"lines in any order, '#' lines anywhere",
         "27270000\n#MapRev=1\n" + Line16(0x10) + "#x\n" + Line16(0x00), FileErr_None},
        {"letter in the header", "2727000A\n#MapRev=1\n" + data, FileErr_Format},
        {"header without line end", "27270000", FileErr_Format},
        {"header too long", "272700000\n#MapRev=1\n" + data, FileErr_Format},
        {"empty file", "", FileErr_Format},
        {"other model", "27280000\n#MapRev=1\n" + data, FileErr_Model},
        {"other sub-code", "27270001\n#MapRev=1\n" + data, FileErr_Extra},
        {"count 2, one byte", kHeader + std::string("000E0201\n"), FileErr_Format},
        {"too short", kHeader + std::string("000001\n"), FileErr_Format},
        {"not hex", kHeader + std::string("0000010G\n"), FileErr_Format},
        {"empty line after the header", kHeader + std::string("\n") + data, FileErr_Format},
        {"empty line, revision refused", "27270000\n#MapRev=2\n\n" + data, FileErr_MapRev},
        {"no MapRev line", "27270000\n#Comment=\n" + data, FileErr_MapRev},
        {"MapRev= inside the comment", "27270000\n#Comment=MapRev=1\n" + data, FileErr_MapRev},
        {"last line without line end", kHeader + data.substr(0, data.size() - 1), FileErr_Format},
        {"address outside the image", kHeader + std::string("001F0200FF\n"), FileErr_Data},
        {"an address missing", kHeader + Line16(0x00), FileErr_Coverage},
        {"no data lines", "27270000\n#MapRev=7\n", FileErr_Coverage},
        {"NUL starting the last line", "27270000\n#MapRev=1\n" + std::string(1, '\0'),
         FileErr_Format},
        {"NUL inside a data line",
         kHeader + data + "001F011F0" + std::string(1, '\0') + "\n",
         FileErr_Format},
    };
    for (const Case& c : cases) {
        image.Fill(0xEE);
        EXPECT_EQ(LoadText(c.text), c.result) << c.what;
        // A failing load must leave the 0xEE fill everywhere, so nothing is written even for good
        // lines read before the bad one.
        if (c.result != FileErr_None) {
            for (int a = 0; a < 32; ++a)
                ASSERT_EQ(image.GetByte(a), 0xEE) << c.what;
        }
    }
}

TEST_F(QdxFile, MapRevisionOfferedToTheCallback)
{
    // A sign is allowed and trailing characters are ignored, so "+1x" offers 1.
    EXPECT_EQ(LoadText("27270000\n#MapRev=+1x\n" + Image32Lines("\n")), FileErr_None);
    EXPECT_EQ(offeredRev, 1);
    EXPECT_EQ(LoadText("27270000\n#Comment=A\n" + Image32Lines("\n")), FileErr_MapRev);
    EXPECT_EQ(offeredRev, -1); // no "#MapRev=" line
    EXPECT_EQ(LoadText("27270000\n#MapRev=-12\n" + Image32Lines("\n")), FileErr_MapRev);
    EXPECT_EQ(offeredRev, -12);
    EXPECT_EQ(LoadText("27270000\n#MapRev=\n" + Image32Lines("\n")), FileErr_MapRev);
    // An empty value reaches the callback as 0.
    EXPECT_EQ(offeredRev, 0);

    // Without a revision callback, the load is refused with FileErr_MapRev even for revision 1.
    cmcQdxFile noCheck;
    noCheck.SetImage(&image);
    noCheck.SetModelCode(0x2727);
    EXPECT_EQ(noCheck.Load(dir.Write("in.qdx", kHeader + Image32Lines("\n")), kMap),
              FileErr_MapRev);
}

TEST_F(QdxFile, ModelCallbackDecidesAndNamesTheResult)
{
    const std::string text = "12340056\n#MapRev=1\n" + Image32Lines("\n");
    int seenModel = 0, seenSub = 0;
    // A model callback replaces the built-in comparison. It gets both header numbers, returns
    // nonzero to accept, and on refusal the code it writes through result is returned.
    file.SetModelCheck([&](int32_t model, int32_t sub, int* result) {
        seenModel = model;
        seenSub = sub;
        *result = FileErr_Extra;
        return 0;
    });
    EXPECT_EQ(LoadText(text), FileErr_Extra);
    EXPECT_EQ(seenModel, 0x1234);
    EXPECT_EQ(seenSub, 0x0056);

    file.SetModelCheck([](int32_t, int32_t, int*) { return 0; });
    EXPECT_EQ(LoadText(text), FileErr_FileOpen); // refused without a code

    file.SetModelCheck([](int32_t, int32_t, int*) { return 1; });
    EXPECT_EQ(LoadText(text), FileErr_None);
}

TEST_F(QdxFile, CoverageAgainstTheMap)
{
    const std::string half = kHeader + Line16(0x00);
    const dst_AdrRange low[] = {{0, 15}, cmcAdrRangeEnd};
    // Ranges may come in any order; lowSplit covers the same bytes as low.
    const dst_AdrRange lowSplit[] = {{8, 15}, {0, 7}, cmcAdrRangeEnd};
    const dst_AdrRange part[] = {{0, 7}, cmcAdrRangeEnd};
    const dst_AdrRange outside[] = {{0, 15}, {16, 40}, {16, 31}, cmcAdrRangeEnd};
    EXPECT_EQ(LoadText(half, low), FileErr_None);
    EXPECT_EQ(LoadText(half, lowSplit), FileErr_None);
    EXPECT_EQ(LoadText(half, part), FileErr_Data);    // more than the map
    EXPECT_EQ(LoadText(half, outside), FileErr_None); // the walk stops at {16, 40}
    EXPECT_EQ(LoadText(half, nullptr), FileErr_None); // no map: no check
    // Called directly with no map, CheckCoverage reports FileErr_Coverage, while Load skips the
    // check.
    EXPECT_EQ(file.CheckCoverage(nullptr), FileErr_Coverage);

    cmcQdxFile noImage;
    // With no image set, coverage is reported missing too.
    EXPECT_EQ(noImage.CheckCoverage(low), FileErr_Coverage);
}

TEST_F(QdxFile, EveryErrorShowsTheOverlaysHeadlineAndText)
{
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {FileErr_FileOpen, "Cannot open"},  {FileErr_FileAccess, "Cannot write"},
        {FileErr_Model, "Other model"},     {FileErr_Extra, "Other sub-code"},
        {FileErr_MapRev, "Other layout"},   {FileErr_Format, "Bad line"},
        {FileErr_Coverage, "Data missing"}, {FileErr_Data, "Data outside"},
        {FileErr_Newer, "Newer data"},
    };
    const std::string data = Image32Lines("\n");
    // Each code produced the way a user meets it (9 is raised by the application).
    auto produce = [&](int code) {
        switch (code) {
        case FileErr_FileOpen:
            return file.Load(dir.Path("missing.qdx"), kMap);
        case FileErr_FileAccess: {
            dir.Write("old.qdx", "old contents");
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit tiny = saved;
            tiny.rlim_cur = 64; // the header fits, the data does not
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending
            // the test process.
            auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &tiny);
            // The save fails once the data passes the limit, yet the old file keeps its contents,
            // so the new text does not go straight into the target.
            const int r = file.Save(dir.Path("old.qdx"), kMap);
            // Limit and handler are restored before checking, so later cases run without them.
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, oldHandler);
            EXPECT_EQ(dir.Read("old.qdx"), "old contents");
            return r;
        }
        case FileErr_Model:
            return LoadText("12340000\n" + data);
        case FileErr_Extra:
            return LoadText("27270001\n" + data);
        case FileErr_MapRev:
            // Without a "#MapRev=" line, -1 is offered and refused.
            return LoadText("27270000\n" + data);
        case FileErr_Format:
            // Five characters cannot hold an address and a count.
            return LoadText("27270000\n#MapRev=1\n00000\n");
        case FileErr_Coverage:
            return LoadText(kHeader + Line16(0x00));
        case FileErr_Data:
            // Address 0x20 is just past the 32-byte image.
            return LoadText(kHeader + std::string("00200100\n"));
        default:
            cmcQdxFile::ShowError(code);
            return code;
        }
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        EXPECT_EQ(produce(c.code), c.code);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.code;
        EXPECT_EQ(boxes.shown[0].caption, "Test Title");
        // The box text is the headline, a blank line, then the code's message.
        EXPECT_EQ(boxes.shown[0].text, std::string("File error\n\n") + c.message);
        EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Warning);
        EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::Ok);
    }
    boxes.shown.clear();
    // Codes without a message show no box.
    for (int code : {0, -1, 10})
        cmcQdxFile::ShowError(code);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QdxFile, FailedSaveKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string target = dir.Write("keep.qdx", "old contents");
    // A missing folder and a path that names a folder both fail to open.
    EXPECT_EQ(file.Save(dir.Path("no/such/folder/x.qdx"), kMap), FileErr_FileOpen);
    EXPECT_EQ(file.Save(dir.Path(""), kMap), FileErr_FileOpen); // a folder

    if (geteuid() != 0) { // root may write anything
        // A read-only target is refused rather than replaced, and it keeps its contents.
        std::filesystem::permissions(target, std::filesystem::perms::owner_read);
        EXPECT_EQ(file.Save(target, kMap), FileErr_FileOpen);
        EXPECT_EQ(dir.Read("keep.qdx"), "old contents");
        std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    }

    ASSERT_EQ(file.Save(target, kMap), FileErr_None);
    EXPECT_EQ(dir.Read("keep.qdx").substr(0, 10), "27270000\r\n");
    // Counting regular files shows that none of these saves left another file in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path("")))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2); // T.OVL and keep.qdx
}

TEST_F(QdxFile, SavingThroughALinkReplacesItsTarget)
{
    dir.Write("real.qdx", "old");
    std::filesystem::create_symlink(dir.Path("real.qdx"), dir.Path("link.qdx"));
    ASSERT_EQ(file.Save(dir.Path("link.qdx"), kMap), FileErr_None);
    // The link stays a link, and the new text lands in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.qdx")));
    EXPECT_EQ(dir.Read("real.qdx").substr(0, 10), "27270000\r\n");
}

// Root writes anywhere, so the folder's refusal is tried as an ordinary user.
TEST_F(QdxFile, SavesInPlaceWhereTheFolderTakesNoNewFile)
{
    // Runs only when the real or effective user is root.
    if (geteuid() != 0 && getuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string target = dir.Write("keep.qdx", "old contents");
    std::filesystem::permissions(target, std::filesystem::perms::all);
    // Only the owner can add files to the folder, so user 65534 cannot create one there but may
    // still write the target, which is open to all.
    std::filesystem::permissions(dir.Path(""), std::filesystem::perms::owner_all |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_read |
                                                   std::filesystem::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Group is switched before user, since a non-root user could no longer change group; exit
        // 100 marks a failed switch.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        // The save result becomes the child's exit status, which the parent compares with
        // FileErr_None.
        _exit(file.Save(target, kMap));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), FileErr_None);
    // The new header in the existing target shows the save wrote into it where no new file could
    // be created.
    EXPECT_EQ(dir.Read("keep.qdx").substr(0, 10), "27270000\r\n");
}
