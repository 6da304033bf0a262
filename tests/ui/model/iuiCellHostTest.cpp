/*
 * Tests the help command for cells: the help file is opened at the anchor of the cell's topic, a
 * missing file is named in a message, and when no browser starts a warning names the file and the
 * topic's title. The fixture runs the program from a temporary copy of the shipped data folder and
 * replaces the help opener with one that records each address and reports browserStarts. TearDown
 * puts the previous opener back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <vector>

#include "app/ProgramFixture.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/model/iuiCellHost.h"

namespace
{

// The program in a folder of its own, so that its help file can be there or
// not; help addresses go to the test instead of a browser.
class iuiCellHostHelpTest : public ProgramFixture
{
protected:
    QTemporaryDir folder;
    std::vector<QUrl> opened;
    bool browserStarts = true;
    // The opener in place before SetUp, restored in TearDown.
    iuiUrlOpener saved;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        const QDir shipped(QString::fromStdString(ShippedDataFolder()));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), folder.filePath(name)));
        cuiMain::SetProgramFolder(folder.path().toStdString() + "/");
        saved = iuiSetHelpOpener([this](const QUrl& url) {
            opened.push_back(url);
            // The return value tells the program whether a browser started; tests set it false to
            // reach the warning path.
            return browserStarts;
        });
    }
    void TearDown() override
    {
        iuiSetHelpOpener(saved);
        ProgramFixture::TearDown();
    }

    QString HelpFile() const
    {
        return folder.filePath(QString::fromStdString(gGTex->GetText("GI_Sys_MyHelpFile", 0)));
    }
    void WriteHelpFile(
        const char* body = "<html><body><h2 id=\"context-1010\">Own identity</h2></body></html>\n")
    {
        QFile f(HelpFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The default body has a single topic heading with the anchor context-1010.
        f.write(body);
    }

    // What the cell's popup menu or the menu item does, as the sheet and the
    // menu hand it to the dispatcher.
    void Ask(int32_t cellId, int32_t command, int32_t key)
    {
        cmcCellObj cell;
        cell.CellId = cellId;
        cmcCellCapsule capsule;
        capsule.Cell = &cell;
        capsule.Command = command;
        capsule.Key = key;
        // The capsule is dispatched as a popup-menu help command, or, with command 0 and key 13,
        // as the contents item.
        indActiveCell().Execute(&capsule, 0);
    }
};

TEST_F(iuiCellHostHelpTest, HelpOpensTheHelpFileAtTheTopicOfTheCellsContext)
{
    Start();
    WriteHelpFile();
    struct Case {
        const char* what;
        int32_t cellId, command, key;
        const char* fragment;
    };
    // Two settings share topic 1010, so both open the same fragment; a cell without a topic and
    // the contents open the file with no fragment.
    const Case cases[] = {
        {"a setting with a topic", CL_Person_OwnPrefix, CL_PMenu_Help, 0, "context-1010"},
        {"another setting of the same topic", CL_Person_OwnNumber_Mpt, CL_PMenu_Help, 0,
         "context-1010"},
        {"a cell without a topic: the start of the file", CL_Menu_File_New, CL_PMenu_Help, 0, ""},
        {"the contents", CL_Help_Contents, 0, 13, ""},
    };
    for (const Case& c : cases) {
        opened.clear();
        Ask(c.cellId, c.command, c.key);
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].toLocalFile(), HelpFile()) << c.what;
        EXPECT_EQ(opened[0].fragment().toStdString(), c.fragment) << c.what;
        EXPECT_TRUE(boxes.shown.empty()) << c.what;
    }
}

TEST_F(iuiCellHostHelpTest, MissingHelpFileIsNamedInsteadOfOpened)
{
    Start();
    // Removing the help file makes the program name its path in a box instead of calling the
    // opener.
    QFile::remove(HelpFile());
    Ask(CL_Person_OwnPrefix, CL_PMenu_Help, 0);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(HelpFile().toStdString()), std::string::npos)
        << boxes.shown[0].text;
}

// When nothing can show the file, the user learns where it is and which topic
// was asked for, by the title the file gives it, so that it can be found by hand.
TEST_F(iuiCellHostHelpTest, HelpWithoutABrowserNamesTheFileAndTheTopic)
{
    Start();
    browserStarts = false;
    const std::string contents = gGTex->GetText("GI_AppInd_HelpContents", 0);
    struct Case {
        const char* what;
        const char* file; // the help file written, or null for the one shipped
        int32_t cellId, command, key;
        std::string topic;
    };
    // The title is the heading's text with whitespace collapsed, tags dropped and entities
    // decoded. Only an exact id match counts, so context-10100 or the same words in body text do
    // not match and the anchor name is shown instead; a blank heading also falls back to the
    // anchor.
    const Case cases[] = {
        {"a setting's topic", nullptr, CL_PersConv_ToneRx, CL_PMenu_Help, 0, "Channel tones"},
        {"a topic several settings share", nullptr, CL_Person_OwnNumber_Mpt, CL_PMenu_Help, 0,
         "Own identity"},
        {"the contents", nullptr, CL_Help_Contents, 0, 13, contents},
        {"a heading whose text the file escapes",
         "<h2 id=\"context-1010\">\n  Own  <em>identity</em> &amp; &lt;fleets&gt;\n</h2>\n",
         CL_Person_OwnPrefix, CL_PMenu_Help, 0, "Own identity & <fleets>"},
        {"a file without the topic: its anchor",
         "<dt id=\"context-10100\">Other</dt><p>The id=\"context-1010\" names a topic.</p>\n",
         CL_Person_OwnPrefix, CL_PMenu_Help, 0, "context-1010"},
        {"a topic without a title: its anchor", "<dt id=\"context-1010\"> </dt>\n",
         CL_Person_OwnPrefix, CL_PMenu_Help, 0, "context-1010"},
    };
    for (const Case& c : cases) {
        // A null file leaves the shipped copy in place, but a file written for an earlier case
        // stays for the later ones.
        if (c.file) WriteHelpFile(c.file);
        opened.clear();
        boxes.shown.clear();
        Ask(c.cellId, c.command, c.key);
        EXPECT_EQ(opened.size(), 1u) << c.what;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        const plat::MsgRequest& box = boxes.shown[0];
        EXPECT_NE(box.text.find(HelpFile().toStdString()), std::string::npos) << box.text;
        // The topic is on the last line of the message, after a space.
        const std::string lastLine = box.text.substr(box.text.rfind('\n') + 1);
        EXPECT_TRUE(lastLine.ends_with(" " + c.topic)) << c.what << ": " << box.text;
        // No format marker may remain in the message.
        EXPECT_EQ(box.text.find("%s"), std::string::npos) << box.text;
        EXPECT_EQ(box.icon, plat::MsgIcon::Warning) << c.what;
    }
}

} // namespace
