// The shipped help file against the help overlay and the sheets of the
// program: every page has a topic and every setting's help reaches an entry.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "common/cmcHelpGTex.h"
#include "model/indCellId.h"
#include "model/indCellNames.h"
#include "model/indEnviron.h"
#include "ui/cuiSheet.h"
#include "ui/model/indMain.h"

namespace
{

// Fixture that reads the shipped help file into html and collects its ids; each test calls Start
// and then Load before looking at either.
class HelpFileTest : public ProgramFixture
{
protected:
    // The whole help file, decoded as UTF-8.
    QString html;
    // Every id attribute value in html, filled by Load; a value seen twice is reported once as a
    // failure and kept only once.
    std::set<QString> ids;

    void Load()
    {
        const std::string name = gGTex->GetText("GI_Sys_MyHelpFile", 0);
        QFile file(QString::fromStdString(ShippedDataFolder() + name));
        // ASSERT_TRUE returns only from Load, so a test whose file is missing goes on with an
        // empty html and no ids.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << " ships beside the program";
        html = QString::fromUtf8(file.readAll());
        // Captures the quoted value, so dt id="context-12" adds "context-12" to ids.
        const QRegularExpression id("\\bid=\"([^\"]+)\"");
        for (auto it = id.globalMatch(html); it.hasNext();) {
            const QString value = it.next().captured(1);
            EXPECT_TRUE(ids.insert(value).second) << "id used twice: " << value.toStdString();
        }
    }

    // A help context number is found through its id, for example 12 through "context-12".
    bool HasContext(int context) const { return ids.count(QString("context-%1").arg(context)) > 0; }

    // Reference texts of every tree node that names a sheet, whatever the
    // model type or the maker mode.
    static std::vector<std::string> TreeSheets()
    {
        std::vector<std::string> descriptors;
        // Reads lines by number until one begins with '#', which is the next entry's header; an
        // empty line does not stop the loop.
        for (int n = 0;; ++n) {
            const std::string line = gGTex->GetText("GI_Tree_Main_Body", n);
            if (!line.empty() && line[0] == '#') break;
            // Without a '+' plus is npos, and npos + 1 wraps to 0, so the whole line is parsed.
            const size_t plus = line.find('+');
            cmcCellObj cell;
            cell.Parse(line.substr(plus + 1), nullptr, nullptr);
            // Keeps only nodes that open a sheet and name it in their reference text.
            if (cell.CellId == CallSheet && !cell.RefText.empty())
                descriptors.push_back(cell.RefText);
        }
        return descriptors;
    }
};

TEST_F(HelpFileTest, TheFileIsPlainHtmlWhoseLinksAllLand)
{
    Start();
    Load();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive));
    // Every element that must be closed is closed, in order.
    const std::set<QString> empty = {"meta", "br", "hr", "img", "link"};
    std::vector<QString> open;
    // Needs a letter after '<' or "</", so "<!DOCTYPE" and comments are not taken as tags.
    const QRegularExpression tag("<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        if (empty.count(name)) continue;
        // Opening tags are pushed and each closing tag must match the top, so "<dl><dt></dt></dl>"
        // passes and "<dl><dt></dl>" fails.
        if (m.captured(1).isEmpty()) {
            open.push_back(name);
        } else {
            ASSERT_FALSE(open.empty()) << "stray </" << name.toStdString() << ">";
            ASSERT_EQ(open.back(), name) << "at offset " << m.capturedStart();
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());
    // Only links inside the file are checked, against the ids that Load collected.
    const QRegularExpression link("href=\"#([^\"]+)\"");
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(ids.count(target)) << "link to nowhere: #" << target.toStdString();
    }
}

TEST_F(HelpFileTest, EveryTreeNodeHasATopicAndEverySettingsHelpReachesItsEntry)
{
    Start();
    Load();
    const std::vector<std::string> descriptors = TreeSheets();
    // Fewer than eleven sheets would mean the tree was not read.
    ASSERT_GT(descriptors.size(), 10u);
    // A parent for the sheets that the test never shows.
    QWidget hidden;
    // Selectable cells counted per sheet name, added up over all three model types.
    std::map<std::string, int> checked;
    for (const std::string& descriptor : descriptors) {
        const std::string name = cuiSplitSheetSpec(descriptor).Name;
        EXPECT_TRUE(ids.count(QString::fromStdString(name))) << "no topic for " << name;
        // Some lines of a sheet belong to one model type only.
        for (int type : {indModelMpt, indModelCps, indModelFwd}) {
            // The model type is global, so it is set before each sheet is built.
            gEnviron->ModelType = static_cast<uint8_t>(type);
            std::unique_ptr<cuiSheet> sheet(gMain->CreateSheet(&hidden, descriptor));
            sheet->Show();
            for (int r = 0; r < sheet->RowCount(); ++r) {
                for (int c = 0; c < sheet->ColCount(); ++c) {
                    const cmcCellObj* cell = sheet->GetCell(c, r);
                    // Only cells the user can select need a help entry.
                    if (!(cell->State & CELL_Selectable)) continue;
                    ++checked[name];
                    // Key cells find their entry by the key's function.
                    if (cell->CellId == CL_Key_Trunk || cell->CellId == CL_Key_Conve) continue;
                    const std::string cellName = indCellNameOf(cell->CellId);
                    // false looks up a cell name rather than a key function.
                    const int context = indMain::HelpContextOf(cellName, false);
                    EXPECT_NE(context, 0) << cellName << " in " << name << " has no help topic";
                    EXPECT_TRUE(HasContext(context))
                        << cellName << ": context " << context << " is not in the file";
                }
            }
        }
    }
    // Each sheet must have at least one selectable cell under some model type.
    for (const std::string& descriptor : descriptors)
        EXPECT_GT(checked[cuiSplitSheetSpec(descriptor).Name], 0) << descriptor;
}

TEST_F(HelpFileTest, EveryKeyFunctionReachesItsEntry)
{
    Start();
    Load();
    int keys = 0;
    for (int n = 0;; ++n) {
        const std::string line = gHelpGTex->GetText("GI_AppItem_Key_Assign_Topic_ID", n);
        // Only a line that is exactly "#" ends the list.
        if (line == "#") break;
        // The key is the text before the first tab, or the whole line when it has no tab.
        const std::string key = line.substr(0, line.find('\t'));
        const int context = indMain::HelpContextOf(key, true);
        EXPECT_NE(context, 0) << key;
        EXPECT_TRUE(HasContext(context)) << key << ": context " << context;
        ++keys;
    }
    EXPECT_GT(keys, 0);
}

TEST_F(HelpFileTest, WhatAnEntrySaysAModelTypeLacksIsWhatItsCellsShow)
{
    Start();
    Load();
    const std::map<int32_t, CellModels> models = ModelsOfCells();
    ASSERT_FALSE(models.empty());
    const char* const names[] = {"MPT", "CPS", "FWD"};
    // Reads the first claim in an entry, so "CPS and FWD radios show it as not available" gives
    // {1, 2}.
    auto said = [&](const QString& entry) {
        std::set<int> lacking;
        const QRegularExpression claim("((?:MPT|CPS|FWD)(?:(?:, | and )(?:MPT|CPS|FWD))*) radios "
                                       "show it as not available");
        const QRegularExpressionMatch m = claim.match(entry);
        for (int t = 0; t < 3; ++t)
            if (m.hasMatch() && m.captured(1).contains(names[t])) lacking.insert(t);
        return lacking;
    };
    // Formats types for messages: {0, 2} gives "MPT FWD", and an empty set gives "none".
    auto list = [&](const std::set<int>& types) {
        std::string s;
        for (int t : types)
            s += std::string(s.empty() ? "" : " ") + names[t];
        return s.empty() ? std::string("none") : s;
    };
    // The cells of each entry.
    std::map<int, std::vector<int32_t>> cellsOf;
    // Groups the cells by help context, since several cells can share one entry.
    for (const auto& [cellId, m] : models)
        if (cellId != CL_Key_Trunk && cellId != CL_Key_Conve)
            cellsOf[indMain::HelpContextOf(indCellNameOf(cellId), false)].push_back(cellId);
    int claims = 0;
    for (const auto& [context, cells] : cellsOf) {
        const QRegularExpression entry(
            QString("<dt id=\"context-%1\">.*?</dt>\\s*<dd>(.*?)</dd>").arg(context),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = entry.match(html);
        if (!m.hasMatch()) continue; // the other cases check that every cell has its entry
        const std::set<int> claim = said(m.captured(1));
        if (!claim.empty()) ++claims;
        for (int32_t cellId : cells) {
            const std::set<int>& lacking = models.at(cellId).lacking;
            // An entry of several cells may leave out what only some lack.
            if (claim.empty() && cells.size() > 1) continue;
            EXPECT_EQ(list(claim), list(lacking))
                << indCellNameOf(cellId) << ": its help says it is not available in " << list(claim)
                << ", the cell shows so in " << list(lacking);
        }
    }
    // At least one entry has to make a claim, or the regex never matched.
    EXPECT_GT(claims, 0);
}

} // namespace
