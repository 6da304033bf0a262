/*
 * Tests the environment object that loads the program's settings from a per-user INI file, reads
 * owner texts from a system INI file, and saves the settings back when it is destroyed, all gated
 * by a single-instance lock. Each test points the user, system and lock folders into a temporary
 * directory, fixes the screen size, and then builds environments through Make. Stored values are
 * limited to ranges on reading, and a missing or non-numeric integer or a foreign marker sends
 * every value back to its default. Only the instance holding the lock reads and writes, which a
 * fork-based helper checks from a second process.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "model/indEnviron.h"

namespace
{
class indEnvironTest : public ::testing::Test
{
protected:
    // The directory is removed with all its files when the fixture is destroyed, so each test
    // starts with no settings.
    QTemporaryDir dir;
    indEnvironSetup setup;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The user and system roots are kept apart, so owner texts and user settings live in
        // different files.
        setup.userRoot = (dir.path() + "/user").toStdString();
        setup.systemRoot = (dir.path() + "/system").toStdString();
        setup.lockFolder = dir.path().toStdString();
        // A 1920 x 1080 screen gives the default window of 800 x 600 at 560, 144 that
        // ExpectDefaults checks.
        setup.screenWidth = 1920;
        setup.screenHeight = 1080;
    }

    // The program name is the third backslash-separated field of the settings key, and it names
    // both INI files.
    QString App() const { return QString::fromStdString(indSettingsKey).section('\\', 2); }
    QString UserFile() const
    {
        return QString::fromStdString(setup.userRoot) + "/Velk/" + App() + ".ini";
    }
    QString SystemFile() const
    {
        return QString::fromStdString(setup.systemRoot) + "/Velk/" + App() + ".ini";
    }

    // IsFirstInstance of an environment made in another process.
    int FirstInChild(const std::string& mutex)
    {
        // The child builds its own environment, so it competes for the lock as a separate program
        // would. _exit passes the result out as the exit status and skips the test framework's
        // exit handling in the child.
        const pid_t pid = fork();
        if (pid == 0) {
            auto e = Make(mutex);
            const int first = e->IsFirstInstance();
            e->Marker = 0; // a child never writes
            // Marker is cleared before the reset so the destructor does not save, matching how a
            // refused instance leaves its marker.
            e.reset();
            _exit(first);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // An abnormal end of the child gives -1, which no check expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::unique_ptr<indEnviron> Make(const std::string& mutex = indMutexName)
    {
        // The same key is passed for both settings-key arguments.
        return std::make_unique<indEnviron>(mutex, indSettingsKey, indSettingsKey, setup);
    }

    void WriteOwner()
    {
        // Only the system file holds owner texts; the first-run test checks that the environment
        // never adds keys to it.
        QSettings s(SystemFile(), QSettings::IniFormat);
        s.setValue("UserName", "Jo Tech");
        s.setValue("CompanyName", "Radio Shop");
        s.setValue("SerialNumber", "SN-0042");
    }

    // A complete set of stored values as a valid run leaves them.
    void WriteValid()
    {
        QSettings s(UserFile(), QSettings::IniFormat);
        // This marker value makes the file count as one the program wrote itself.
        s.setValue("Global/KVR", indEnviron::MarkerValue);
        s.setValue("Global/ComPort", 3);
        s.setValue("Global/ComSpeedHigh", 0);
        s.setValue("Global/Current Directory", "/home/jo/radios");
        // Ten recent places are written: the first two filled and the rest stored as empty text.
        for (int i = 0; i < 10; ++i)
            s.setValue(QString("Recent File List/Recent%1").arg(i),
                       i < 2 ? QString("/home/jo/r%1.dat").arg(i) : QString());
        s.setValue("View Option/FontSize Percentage", 120);
        s.setValue("View Option/Toolbar Visible", 0);
        s.setValue("Window Position/Left", 11);
        s.setValue("Window Position/Top", 12);
        s.setValue("Window Position/Width", 700);
        s.setValue("Window Position/Height", 500);
        s.setValue("Window Position/SplitterV", 150);
        s.setValue("Setup/ModelType", 0);
    }

    void WriteValue(const QString& key, const QVariant& value)
    {
        // Each call opens the user file and writes it out on its own, so the value is on disk
        // before Make reads it.
        QSettings s(UserFile(), QSettings::IniFormat);
        s.setValue(key, value);
    }

    void ExpectDefaults(const indEnviron& e)
    {
        EXPECT_EQ(e.Marker, indEnviron::MarkerValue);
        EXPECT_EQ(e.ComPort, 1);
        EXPECT_EQ(e.ComSpeedHigh, 1);
        EXPECT_EQ(e.CurrentDirectory, "");
        EXPECT_EQ(e.Recent->GetCount(), 0);
        EXPECT_EQ(e.FontSizePercentage, 100);
        EXPECT_EQ(e.ToolbarVisible, 1);
        EXPECT_EQ(e.Width, 800);
        EXPECT_EQ(e.Height, 600);
        // Window defaults follow the screen: 560 = (1920 - 800) / 2, and 144 is 30% of the 480
        // pixels of height left over.
        EXPECT_EQ(e.Left, 560);
        EXPECT_EQ(e.Top, 144);
        EXPECT_EQ(e.SplitterV, 200);
        EXPECT_EQ(e.ModelType, 1);
    }
};
} // namespace

// The user file appears only when the environment is destroyed, and it then holds every value.
TEST_F(indEnvironTest, FirstRunTakesDefaultsReadsOwnerAndWritesEveryValue)
{
    WriteOwner();
    {
        auto e = Make();
        ASSERT_EQ(e->IsFirstInstance(), 1);
        ExpectDefaults(*e);
        EXPECT_EQ(e->UserName, "Jo Tech");
        EXPECT_EQ(e->CompanyName, "Radio Shop");
        EXPECT_EQ(e->SerialNumber, "SN-0042");
        EXPECT_FALSE(QFile::exists(UserFile()));
    }
    QSettings s(UserFile(), QSettings::IniFormat);
    // There are 22 keys: the marker, port, speed and directory, ten recent places, two view
    // options, five window values and the model type.
    EXPECT_EQ(s.allKeys().size(), 22);
    EXPECT_EQ(s.childGroups(), (QStringList{"Global", "Recent File List", "Setup", "View Option",
                                            "Window Position"}));
    EXPECT_EQ(s.value("Global/KVR").toInt(), indEnviron::MarkerValue);
    EXPECT_EQ(s.value("Window Position/Width").toInt(), 800);
    EXPECT_EQ(s.value("Setup/ModelType").toInt(), 1);
    EXPECT_EQ(s.value("Recent File List/Recent9").toString(), "");
    // Owner information is only ever read.
    QSettings owner(SystemFile(), QSettings::IniFormat);
    EXPECT_EQ(owner.allKeys().size(), 3);
}

// On an 800 x 600 screen the default window shrinks to 90% of each side, 720 x 540. Left 40
// centres the 80 pixels left over, and top 18 is 30% of the 60 left over.
TEST_F(indEnvironTest, DefaultWindowFitsASmallScreen)
{
    setup.screenWidth = 800;
    setup.screenHeight = 600;
    auto e = Make();
    EXPECT_EQ(e->Width, 720);
    EXPECT_EQ(e->Height, 540);
    EXPECT_EQ(e->Left, 40);
    EXPECT_EQ(e->Top, 18);
}

TEST_F(indEnvironTest, StoredValuesComeBackAndAreLimited)
{
    struct Case {
        const char* key;
        int stored;
        // A member pointer lets one loop check a different field in each case.
        int32_t indEnviron::*field;
        int expected;
    } cases[] = {
        {"Global/ComPort", 0, &indEnviron::ComPort, 1},
        {"Global/ComPort", -4, &indEnviron::ComPort, 1},
        {"Global/ComPort", 150, &indEnviron::ComPort, 150},
        {"Global/ComPort", 257, &indEnviron::ComPort, 256},
        {"Global/ComPort", 99, &indEnviron::ComPort, 99},
        {"Global/ComSpeedHigh", 7, &indEnviron::ComSpeedHigh, 1},
        {"Global/ComSpeedHigh", -3, &indEnviron::ComSpeedHigh, 0},
        {"View Option/FontSize Percentage", 10, &indEnviron::FontSizePercentage, 25},
        {"View Option/FontSize Percentage", 5000, &indEnviron::FontSizePercentage, 1000},
        {"View Option/Toolbar Visible", 5, &indEnviron::ToolbarVisible, 1},
        {"Window Position/Left", -30, &indEnviron::Left, -30},
        {"Window Position/SplitterV", 3, &indEnviron::SplitterV, 3},
    };
    // Each case writes a complete valid file and overwrites one key. The limits seen are port 1 to
    // 256, speed 0 or 1, font size 25 to 1000, and toolbar 5 read as 1; left and splitter values
    // pass unchanged here.
    for (const auto& c : cases) {
        WriteValid();
        WriteValue(c.key, c.stored);
        auto e = Make();
        EXPECT_EQ((*e).*c.field, c.expected) << c.key << " " << c.stored;
        // Clearing the marker keeps the destructor from saving, so the next case starts from
        // exactly what WriteValid and WriteValue wrote.
        e->Marker = 0; // keep the fixture as written
    }

    WriteValid();
    // A stored model type of 258 reads back as 2, while the other valid values come back
    // unchanged.
    WriteValue("Setup/ModelType", 258);
    auto e = Make();
    EXPECT_EQ(e->ModelType, 2);
    EXPECT_EQ(e->ComPort, 3);
    EXPECT_EQ(e->ComSpeedHigh, 0);
    EXPECT_EQ(e->CurrentDirectory, "/home/jo/radios");
    EXPECT_EQ(e->FontSizePercentage, 120);
    EXPECT_EQ(e->ToolbarVisible, 0);
    EXPECT_EQ(e->Top, 12);
    EXPECT_EQ(e->Width, 700);
    EXPECT_EQ(e->Height, 500);
    // Two paths; the empty places after them are no entries.
    EXPECT_EQ(e->Recent->GetCount(), 2);
    EXPECT_EQ(e->Recent->GetPath(0), "/home/jo/r0.dat");
    EXPECT_EQ(e->Recent->GetPath(1), "/home/jo/r1.dat");
}

// For each integer key, both a removed key and non-numeric text reject the whole stored set, yet
// the owner texts from the system file are still read.
TEST_F(indEnvironTest, AMissingOrNonNumericIntegerMeansDefaultsButOwnerStillRead)
{
    WriteOwner();
    const char* keys[] = {"Global/KVR",
                          "Global/ComPort",
                          "Global/ComSpeedHigh",
                          "View Option/FontSize Percentage",
                          "View Option/Toolbar Visible",
                          "Window Position/Left",
                          "Window Position/Top",
                          "Window Position/Width",
                          "Window Position/Height",
                          "Window Position/SplitterV",
                          "Setup/ModelType"};
    for (const char* key : keys) {
        for (bool remove : {true, false}) {
            WriteValid();
            if (remove) {
                QSettings s(UserFile(), QSettings::IniFormat);
                s.remove(key);
            } else {
                WriteValue(key, "twelve");
            }
            auto e = Make();
            SCOPED_TRACE(std::string(key) + (remove ? " missing" : " text"));
            ExpectDefaults(*e);
            EXPECT_EQ(e->UserName, "Jo Tech");
            e->Marker = 0;
        }
    }
}

// Missing text keys do not reject the file: the integers still come back and the texts read as
// empty. No owner file exists here, so the user name is empty too.
TEST_F(indEnvironTest, MissingTextsReadEmptyWithoutFailing)
{
    WriteValid();
    {
        QSettings s(UserFile(), QSettings::IniFormat);
        s.remove("Global/Current Directory");
        s.remove("Recent File List");
    }
    auto e = Make();
    EXPECT_EQ(e->ComPort, 3);
    EXPECT_EQ(e->CurrentDirectory, "");
    EXPECT_EQ(e->Recent->GetCount(), 0); // ten empty texts are no entry
    EXPECT_EQ(e->UserName, "");
}

// Empty stored places are skipped wherever they stand, so the list reads the
// same at every start.
TEST_F(indEnvironTest, EmptyRecentEntriesAreSkippedWhenRead)
{
    // Each case stores up to ten places from Recent0 onward and pads the rest with empty text.
    struct Case {
        const char* what;
        std::vector<const char*> stored; // Recent0 onwards, the rest empty
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"an empty place in front", {"", "/a/one.dat"}, {"/a/one.dat"}},
        {"empty places between",
         {"/a/one.dat", "", "", "/a/two.dat"},
         {"/a/one.dat", "/a/two.dat"}},
        {"only empty places", {"", "", ""}, {}},
        {"the last place filled",
         {"", "", "", "", "", "", "", "", "", "/a/ten.dat"},
         {"/a/ten.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteValid();
        for (int i = 0; i < 10; ++i)
            WriteValue(QString("Recent File List/Recent%1").arg(i),
                       i < static_cast<int>(c.stored.size()) ? c.stored[i] : "");
        for (int start = 0; start < 2; ++start) { // a second start reads what the first saved
            auto e = Make();
            std::vector<std::string> listed;
            for (int i = 0; i < e->Recent->GetCount(); ++i)
                listed.push_back(e->Recent->GetPath(i));
            EXPECT_EQ(listed, c.listed) << "start " << start + 1;
        }
    }
}

// A marker other than MarkerValue discards the stored values and, unlike a missing integer, also
// skips the owner texts.
TEST_F(indEnvironTest, AForeignMarkerMeansDefaultsAndNoOwnerTexts)
{
    WriteOwner();
    WriteValid();
    WriteValue("Global/KVR", 12345);
    auto e = Make();
    ExpectDefaults(*e);
    EXPECT_EQ(e->UserName, "");
    EXPECT_EQ(e->CompanyName, "");
    EXPECT_EQ(e->SerialNumber, "");
}

// Settings changed in a first-run environment are written when it is destroyed and read back by
// the next one.
TEST_F(indEnvironTest, ChangedSettingsAreSavedAndComeBack)
{
    {
        auto e = Make();
        e->ComPort = 150; // the port dialog allows up to 256
        e->CurrentDirectory = "/srv/clone files";
        // AddTop puts each new path first, so after three calls the last one added is Recent0 and
        // the first is Recent2. A comma and non-ASCII letters survive the INI round trip.
        e->Recent->AddTop("/a/one, two.dat");
        e->Recent->AddTop("/a/Ünïcode.dat");
        e->Recent->AddTop("/a/three.dat");
        e->ModelType = 2;
        e->Left = -8;
    }
    {
        QSettings s(UserFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("Global/ComPort").toInt(), 150);
        EXPECT_EQ(s.value("Recent File List/Recent0").toString(), "/a/three.dat");
        EXPECT_EQ(s.value("Recent File List/Recent2").toString(), "/a/one, two.dat");
        for (int i = 3; i < 10; ++i)
            EXPECT_EQ(s.value(QString("Recent File List/Recent%1").arg(i)).toString(), "");
    }
    auto e = Make();
    EXPECT_EQ(e->ComPort, 150); // a port above 99 survives the restart
    EXPECT_EQ(e->CurrentDirectory, "/srv/clone files");
    EXPECT_EQ(e->Recent->GetPath(0), "/a/three.dat");
    EXPECT_EQ(e->Recent->GetPath(1), "/a/Ünïcode.dat");
    EXPECT_EQ(e->Recent->GetPath(2), "/a/one, two.dat");
    EXPECT_EQ(e->ModelType, 2);
    EXPECT_EQ(e->Left, -8);
}

// The first environment holds the lock throughout the test, so both a child process and a second
// object in this process are refused.
TEST_F(indEnvironTest, OnlyTheFirstInstanceReadsAndWrites)
{
    WriteValid();
    auto first = Make();
    ASSERT_EQ(first->IsFirstInstance(), 1);
    EXPECT_EQ(first->ComPort, 3);
    EXPECT_EQ(FirstInChild(indMutexName), 0);
    {
        auto second = Make();
        EXPECT_EQ(second->IsFirstInstance(), 0);
        // A refused instance keeps its defaults and a marker other than MarkerValue, and its
        // change of ComPort to 7 is not saved when it is destroyed.
        EXPECT_NE(second->Marker, indEnviron::MarkerValue);
        EXPECT_EQ(second->ComPort, 1); // not read
        second->ComPort = 7;
    }
    {
        QSettings s(UserFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("Global/ComPort").toInt(), 3);
    }
    // The other series is a different program and runs side by side.
    const char* other = std::string(indMutexName).find("5200") == std::string::npos
                            ? "Velk PR-5200QX APP Exclusive Mutex"
                            : "Velk PR-52QX APP Exclusive Mutex";
    // An environment under the other series' mutex name takes its own lock, both in this process
    // and in a child, while the first still holds its lock.
    EXPECT_EQ(Make(other)->IsFirstInstance(), 1);
    EXPECT_EQ(FirstInChild(other), 1);

    // The first instance saves its late change when reset, after the refused instance wrote
    // nothing.
    first->ComPort = 4;
    first.reset();
    QSettings s(UserFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Global/ComPort").toInt(), 4);
}

TEST_F(indEnvironTest, NoLockMeansNotFirstAndNothingWritten)
{
    // The lock folder does not exist, so the lock cannot be taken.
    setup.lockFolder = (dir.path() + "/missing").toStdString();
    {
        auto e = Make();
        EXPECT_EQ(e->IsFirstInstance(), 0);
    }
    // The refused instance leaves no user file behind.
    EXPECT_FALSE(QFile::exists(UserFile()));
}

// The mutex name and the program name both depend on the series the tests are built for.
TEST_F(indEnvironTest, SeriesNamesAndKeys)
{
#if PRQX_SERIES == 2
    EXPECT_STREQ(indMutexName, "Velk PR-5200QX APP Exclusive Mutex");
    EXPECT_EQ(App(), "PR-5200QX");
#else
    EXPECT_STREQ(indMutexName, "Velk PR-52QX APP Exclusive Mutex");
    EXPECT_EQ(App(), "PR-52QX");
#endif
}

// The maker word is read from the user file, trimmed and lower-cased, or else taken from a shipped
// defaults file. A word the user has set empty stays empty instead of falling back.
TEST_F(indEnvironTest, MakerWordComesFromTheSettingsElseTheShippedDefaults)
{
    const QString defaults = dir.path() + "/Defaults.ini";
    QSettings(defaults, QSettings::IniFormat).setValue("Setup/MakerWord", "Shipped");
    struct Case {
        const char* what;
        bool withDefaults;
        const char* userWord; // nullptr: not set
        const char* expected;
    };
    const Case cases[] = {
        {"shipped default, lower-cased", true, nullptr, "shipped"},
        {"the user's own word wins", true, " Other ", "other"},
        {"no default shipped", false, nullptr, ""},
        {"set empty by the user", true, "", ""},
    };
    for (const Case& c : cases) {
        // The user file is removed before each case, so a word from an earlier case cannot carry
        // over.
        QFile::remove(UserFile());
        if (c.userWord) QSettings(UserFile(), QSettings::IniFormat).setValue("Setup/MakerWord", c.userWord);
        setup.defaultsFile = c.withDefaults ? defaults.toStdString() : "";
        EXPECT_EQ(Make()->MakerWord, c.expected) << c.what;
    }
}
