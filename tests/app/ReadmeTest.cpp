// The README's list of settings that the sheets show but that cannot be
// changed is the list the program really shows, for this series: every
// placeholder and every cell without behaviour, by page and label, and
// nothing more.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <map>
#include <set>
#include <string>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"

namespace
{

// Page, then label, as the README writes them.
using Listed = std::map<std::string, std::set<std::string>>;

struct ReadmeLists {
    Listed placeholders;
    Listed withoutBehaviour;
};

#if PRQX_SERIES == 2
const char* const kOwnSeries = "Second series only";
#else
const char* const kOwnSeries = "First series only";
#endif

// A bullet reads "Kind, both series: Page: "label", "label"; Page: ...
// First series only: Page: ...". Labels are quoted; a part may go on after
// its labels ("each with its set-mode switch").
Listed ParseBullet(const QString& bullet)
{
    Listed listed;
    const QRegularExpression qualifier("(both series|First series only|Second series only):");
    QRegularExpressionMatchIterator it = qualifier.globalMatch(bullet);
    std::vector<std::pair<QString, qsizetype>> marks;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        marks.push_back({m.captured(1), m.capturedEnd()});
    }
    for (size_t i = 0; i < marks.size(); ++i) {
        const QString& who = marks[i].first;
        if (who != "both series" && who != kOwnSeries) continue;
        const qsizetype end =
            i + 1 < marks.size() ? bullet.lastIndexOf('.', marks[i + 1].second) : bullet.size();
        for (const QString& part : bullet.mid(marks[i].second, end - marks[i].second).split(';')) {
            const QString page = part.section(':', 0, 0).trimmed();
            QRegularExpressionMatchIterator labels =
                QRegularExpression("\"([^\"]+)\"").globalMatch(part);
            while (labels.hasNext())
                listed[page.toStdString()].insert(labels.next().captured(1).toStdString());
        }
    }
    return listed;
}

ReadmeLists ReadReadme()
{
    QFile file(QString::fromUtf8(std::getenv("PRQX_TEST_DATA")) + "/../README.md");
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    QString section = text.section("## What the programs do not do", 1, 1).section("\n## ", 0, 0);
    section.replace(QRegularExpression("\\s+"), " ");
    ReadmeLists lists;
    for (const QString& bullet : section.split(" - ")) {
        if (bullet.startsWith("Placeholders,")) lists.placeholders = ParseBullet(bullet);
        if (bullet.startsWith("Without behaviour,")) lists.withoutBehaviour = ParseBullet(bullet);
    }
    return lists;
}

// The label of a cell: the first label before it in its row.
std::string LabelOf(cuiSheet& sheet, int col, int row)
{
    for (int c = 0; c < col; ++c)
        if (sheet.GetCell(c, row)->CellId == CL_Count) return sheet.GetCell(c, row)->GetDispText();
    return "";
}

// Whether anything a user can do to the cell changes the image or opens an
// editor.
bool TakesInput(const SheetCell& cell, QObject* editor)
{
    bool opened = false;
    const indConvHost keep = gConvHost;
    gConvHost.OpenList = [&](cmcCellCapsule*, int32_t, int, const std::string&) { opened = true; };
    gConvHost.OpenSegText = [&](cmcCellCapsule*, const std::string&, int, int, const uint8_t*) {
        opened = true;
    };
    gConvHost.OpenSegEdit = [&](cmcCellCapsule*, int) { opened = true; };
    cmcEeprom saved;
    saved.Assign(gMain->Image);
    bool takes = false;
    // Enter, a typed character, the keys at the sheet's edges, a committed text.
    std::vector<CellInput> inputs(5);
    inputs[0].key = 13;
    inputs[1].key = '1';
    inputs[2].key = 0x2500;
    inputs[3].key = 0x2700;
    inputs[4].mode = 1;
    inputs[4].text = "1";
    for (const CellInput& in : inputs) {
        const uint8_t action = DriveCell(cell.category, cell.cellId, cell.index, in, editor);
        takes = takes || action != 0 || opened || gMain->Image.IsDiffer(saved);
        gMain->Image.Assign(saved);
    }
    gConvHost = keep;
    return takes;
}

using ReadmeTest = ProgramFixture;

TEST_F(ReadmeTest, ItListsExactlyTheSettingsThatASheetShowsButCannotChange)
{
    const ReadmeLists readme = ReadReadme();
    ASSERT_FALSE(readme.placeholders.empty()) << "no placeholder list in the README";
    ASSERT_FALSE(readme.withoutBehaviour.empty()) << "no list of cells without behaviour";

    Start();
    gMain->EnterMakerMode();
    QObject editHost;
    Listed placeholders;
    // By cell: its page and label, and whether it ever shows text or takes input.
    struct Seen {
        std::string page, label;
        bool acts = false;
    };
    std::map<int32_t, Seen> cells;
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        gMain->ChangeModel(model, 1);
        gMain->Image.Assign(ImageWithRowsInUse(gMain->Image));
        // The Radio Information dialog's sheet only shows what the radio told.
        const std::string info = "[St_Common]GI_Sheet_CloneInfo";
        std::vector<std::string> descriptors = TreeSheetDescriptors();
        descriptors.push_back(info);
        for (const std::string& descriptor : descriptors) {
            gMain->OpenSheet(descriptor);
            cuiSheet* sheet = gMain->CurrentSheet;
            ASSERT_NE(sheet, nullptr) << descriptor;
            for (const SheetCell& cell : CellsOf(*sheet, true)) {
                const std::string label = LabelOf(*sheet, cell.col, cell.row);
                const std::string shows =
                    CellShows(*sheet, cell.col, cell.row, sheet->Grid()->ColWidth(cell.col));
                if (shows.size() > 5 && shows.ends_with("*Yet*"))
                    placeholders[sheet->GetTitle()].insert(label);
                if (descriptor == info) continue;
                Seen& seen = cells[cell.cellId];
                seen.page = sheet->GetTitle();
                seen.label = label;
                seen.acts = seen.acts || !shows.empty() || TakesInput(cell, &editHost);
            }
        }
    }
    gMain->CloseSheet();
    Listed withoutBehaviour;
    for (const auto& [cellId, seen] : cells)
        if (!seen.acts) withoutBehaviour[seen.page].insert(seen.label);

    EXPECT_EQ(readme.placeholders, placeholders);
    EXPECT_EQ(readme.withoutBehaviour, withoutBehaviour);
}

} // namespace
