// The captions of the tree's sheets say what their cells do: a list cell's
// caption names none of the values the user picks in it, and a caption that
// names model types ("(CPS, FWD)") names those whose sheets let the cell
// take a value.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "model/indCellNames.h"

namespace
{

const char* const kModelNames[] = {"MPT", "CPS", "FWD"};

// The label cells that caption a cell: those before it in its row and those
// above it in its column.
std::vector<std::string> CaptionsOf(cuiSheet& sheet, int col, int row)
{
    std::vector<std::string> captions;
    for (int c = 0; c < col; ++c)
        if (sheet.GetCell(c, row)->CellId == CL_Count)
            captions.push_back(sheet.GetCell(c, row)->GetDispText());
    for (int r = 0; r < row; ++r)
        if (sheet.GetCell(col, r)->CellId == CL_Count)
            captions.push_back(sheet.GetCell(col, r)->GetDispText());
    return captions;
}

bool HasLetter(const std::string& text)
{
    return QString::fromStdString(text).contains(QRegularExpression("[A-Za-z]"));
}

// The values of a list that the caption names, as whole words written as
// the list writes them, while the list offers another worded value: then the
// cell may read as the caption's contrary ("Narrow" showing "Wide"). A list
// of one worded value and marks ("Home" or "-") only repeats its caption.
std::vector<std::string> ValuesNamed(const std::string& caption,
                                     const std::vector<std::string>& values)
{
    int worded = 0;
    for (const std::string& value : values)
        worded += HasLetter(value);
    std::vector<std::string> named;
    if (worded < 2) return named;
    for (const std::string& value : values) {
        const QString v = QString::fromStdString(value).trimmed();
        if (!HasLetter(value)) continue;
        const QRegularExpression word("(^|\\W)" + QRegularExpression::escape(v) + "($|\\W)");
        if (QString::fromStdString(caption).contains(word)) named.push_back(value);
    }
    return named;
}

// The model types a caption's tag names ("Own number (CPS)"); none without one.
std::set<int> ModelTag(const std::string& caption)
{
    const QRegularExpression tag("\\(((?:MPT|CPS|FWD)(?:, (?:MPT|CPS|FWD))*)\\)$");
    const QRegularExpressionMatch m = tag.match(QString::fromStdString(caption));
    std::set<int> models;
    if (!m.hasMatch()) return models;
    for (const QString& name : m.captured(1).split(", "))
        for (int t = 0; t < 3; ++t)
            if (name == kModelNames[t]) models.insert(t);
    return models;
}

std::string Names(const std::set<int>& models)
{
    std::string s;
    for (int t : models)
        s += std::string(s.empty() ? "" : ", ") + kModelNames[t];
    return s.empty() ? "none" : s;
}

using SheetWordsTest = ProgramFixture;

TEST(SheetWordsCheck, ACaptionNamesAValueOnlyAsAWholeWord)
{
    struct Case {
        const char* caption;
        std::vector<std::string> values;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"Narrow", {"Wide", "Narrow"}, {"Narrow"}},
        {"Wide band", {"Narrow", "Wide"}, {"Wide"}},
        {"Bandwidth", {"Wide", "Narrow"}, {}},
        {"Scan", {"Off", "On"}, {}},
        {"Register on power on", {"Off", "On"}, {}},
        {"Home", {"-", "Home"}, {}},
        {"Busy lockout", {"Off", "Busy", "Carrier and tone"}, {"Busy"}},
        {"Beep tone high 1", {"1", "2"}, {}},
        {"Type", {"Type 0 (operator ID 0-127)"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValuesNamed(c.caption, c.values), c.named) << c.caption;
    EXPECT_EQ(ModelTag("Despatcher prefix (CPS, FWD)"), (std::set<int>{1, 2}));
    EXPECT_EQ(ModelTag("Own number (MPT)"), (std::set<int>{0}));
    EXPECT_TRUE(ModelTag("Fleet/ident (x)").empty());
    EXPECT_TRUE(ModelTag("(CPS) prefix").empty());
}

TEST_F(SheetWordsTest, NoListCellIsCaptionedByOneOfItsValues)
{
    Start();
    gMain->EnterMakerMode();
    QObject editHost;
    std::set<std::string> told;
    int lists = 0;
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        gMain->ChangeModel(model, 1);
        // Rows in use, so that their list cells open their lists.
        gMain->Image.Assign(ImageWithRowsInUse(gMain->Image));
        for (const std::string& descriptor : TreeSheetDescriptors()) {
            gMain->OpenSheet(descriptor);
            cuiSheet* sheet = gMain->CurrentSheet;
            ASSERT_NE(sheet, nullptr) << descriptor;
            std::set<int32_t> seen; // a list's rows share their captions
            for (const SheetCell& cell : CellsOf(*sheet, true)) {
                OpenedList list;
                if (seen.count(cell.cellId) || !ListOfCell(cell, &editHost, list)) continue;
                seen.insert(cell.cellId);
                ++lists;
                std::vector<std::string> values;
                for (int v : ListValues(list))
                    values.push_back(gConvHost.Lists().GetText(list.sheet, list.pickCellId, v));
                if (values.size() < 2) continue;
                for (const std::string& caption : CaptionsOf(*sheet, cell.col, cell.row))
                    for (const std::string& value : ValuesNamed(caption, values))
                        if (told.insert(caption + "|" + value).second)
                            ADD_FAILURE() << sheet->GetName() << ": " << indCellNameOf(cell.cellId)
                                          << " is captioned \"" << caption
                                          << "\" and shows the value \"" << value << "\"";
            }
        }
    }
    gMain->CloseSheet();
    EXPECT_GT(lists, 0);
}

TEST_F(SheetWordsTest, ModelTypesACaptionNamesAreThoseWhereTheCellTakesAValue)
{
    Start();
    const std::map<int32_t, CellModels> models = ModelsOfCells();
    ASSERT_FALSE(models.empty());
    // The captions of every cell, from the sheets of every model type.
    std::map<int32_t, std::set<std::string>> captions;
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        gMain->ChangeModel(model, 1);
        for (const std::string& descriptor : TreeSheetDescriptors()) {
            gMain->OpenSheet(descriptor);
            cuiSheet* sheet = gMain->CurrentSheet;
            ASSERT_NE(sheet, nullptr) << descriptor;
            for (const SheetCell& cell : CellsOf(*sheet, true))
                for (const std::string& caption : CaptionsOf(*sheet, cell.col, cell.row))
                    captions[cell.cellId].insert(caption);
        }
    }
    gMain->CloseSheet();
    int lacking = 0;
    for (const auto& [cellId, m] : models) {
        std::set<int> taking;
        for (int t : m.shown)
            if (!m.lacking.count(t)) taking.insert(t);
        bool tagged = false;
        for (const std::string& caption : captions[cellId]) {
            const std::set<int> tag = ModelTag(caption);
            if (tag.empty()) continue;
            tagged = true;
            EXPECT_EQ(Names(tag), Names(taking))
                << indCellNameOf(cellId) << ": \"" << caption << "\" names " << Names(tag)
                << ", the cell takes a value in " << Names(taking);
        }
        if (!m.lacking.empty()) {
            ++lacking;
            EXPECT_TRUE(tagged) << indCellNameOf(cellId) << " is not available in "
                                << Names(m.lacking) << ", and no caption says so";
        }
    }
    EXPECT_GT(lacking, 0) << "no cell shows that a model type lacks it";
}

} // namespace
