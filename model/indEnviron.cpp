/*
 * Keeps the program's settings in INI files through QSettings. The constructor sets defaults, then
 * takes the single-instance lock; only the lock's owner loads, and only it saves again in the
 * destructor. Load reads the user's settings first, clamping each value as it goes; if any
 * required integer is missing, every field returns to its default. Owner information and the maker
 * word are then read on their own. Save writes back the same groups and keys that LoadUser reads.
 */
#include "model/indEnviron.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

#include "platform/InstanceLock.h"

indEnviron* gEnviron = nullptr;

namespace
{
// Number of recent-file slots, Recent0 to Recent9, in both LoadUser and Save.
constexpr int RecentCount = 10;

// "Software\Velk\PR-52QX" -> organisation "Velk", application "PR-52QX".
void SplitKey(const std::string& key, QString& organisation, QString& application)
{
    // Trace: "Software\A\B\C" splits into Software, A, B, C; dropping Software gives organisation
    // "A" and application "B/C". SkipEmptyParts ignores doubled or trailing backslashes, and an
    // empty key leaves both names empty.
    QStringList parts = QString::fromStdString(key).split('\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front() == "Software") parts.pop_front();
    organisation = parts.isEmpty() ? QString() : parts.takeFirst();
    application = parts.join('/');
}

// An integer that is missing or not a number is a load failure, as a missing
// or mistyped registry value was.
bool ReadInt(QSettings& s, const char* name, int32_t& out)
{
    const QVariant v = s.value(name);
    // An unquoted comma makes QSettings read an INI value as a string list, so a value such as
    // "1,2" fails instead of being read as a number.
    if (!v.isValid() || v.typeId() == QMetaType::QStringList) return false;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok) return false;
    out = n;
    return true;
}

// A missing text reads as "".
std::string ReadText(QSettings& s, const QString& name)
{
    const QVariant v = s.value(name);
    // A text with an unquoted comma comes back from the INI file as a list; joining it with ", "
    // gives the text back as one string.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
}

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}
} // namespace

indEnviron::indEnviron(const std::string& mutexName, const std::string& settingsKey,
                       const std::string& ownerKey, const indEnvironSetup& setup)
    : Recent(std::make_unique<cmcRecent>(RecentCount)), MutexName(mutexName),
      SettingsKey(settingsKey), OwnerKey(ownerKey), Setup(setup)
{
    SetDefaults();
    // Cleared after SetDefaults, so only a load or a reset in the first instance makes the marker
    // valid; a later instance keeps 0.
    Marker = 0;
    Mutex = std::make_unique<InstanceLock>(MutexName, Setup.lockFolder);
    if (Mutex->IsOwner()) {
        FirstInstance = 1;
        Load();
        // A stored marker that differs resets every field, including the owner texts LoadOwner
        // read; MakerWord is not reset.
        if (Marker != MarkerValue) SetDefaults();
    }
}

const std::string& indEnviron::InstanceError() const
{
    return Mutex->Error();
}

indEnviron::~indEnviron()
{
    // A second instance never writes, so it cannot overwrite the first instance's settings.
    if (FirstInstance && Marker == MarkerValue) Save();
    // The environment is the last global to go, so dropping the lock here
    // holds it for the life of the program.
    Mutex.reset();
}

void indEnviron::SetDefaults()
{
    const int w = Setup.screenWidth;
    const int h = Setup.screenHeight;
    ComPort = 1;
    ComSpeedHigh = 1;
    Marker = MarkerValue;
    CurrentDirectory.clear();
    Recent->Clear();
    FontSizePercentage = 100;
    ToolbarVisible = 1;
    // Trace for a 1024x768 screen: Width min(921, 800) = 800, Height min(691, 600) = 600, Left
    // (1024 - 800) / 2 = 112, Top (768 - 600) * 0.3 = 50.
    Width = std::min(static_cast<int32_t>(0.9 * w), 800);
    Height = std::min(static_cast<int32_t>(0.9 * h), 600);
    Left = (w - Width) / 2;
    Top = static_cast<int32_t>((h - Height) * 0.3);
    SplitterV = 200;
    ModelType = 1;
    UserName.clear();
    CompanyName.clear();
    SerialNumber.clear();
    Defaulted = 1;
}

std::unique_ptr<QSettings> indEnviron::OpenSettings(bool system) const
{
    QString organisation, application;
    SplitKey(system ? OwnerKey : SettingsKey, organisation, application);
    const std::string& root = system ? Setup.systemRoot : Setup.userRoot;
    std::unique_ptr<QSettings> s;
    // Without a root folder, QSettings picks the platform's INI location for the scope; with one,
    // the file is root/organisation/application.ini.
    if (root.empty()) {
        s = std::make_unique<QSettings>(QSettings::IniFormat,
                                        system ? QSettings::SystemScope : QSettings::UserScope,
                                        organisation, application);
    } else {
        s = std::make_unique<QSettings>(
            Text(root) + '/' + organisation + '/' + application + ".ini", QSettings::IniFormat);
    }
    // The user's settings must not pick up machine-wide values.
    s->setFallbacksEnabled(false);
    return s;
}

bool indEnviron::LoadUser()
{
    auto s = OpenSettings(false);
    int32_t v = 0;

    s->beginGroup("Global");
    // Every missing or non-numeric integer aborts the whole load, and Load then sets all fields to
    // their defaults, even those already read.
    if (!ReadInt(*s, "KVR", Marker)) return false;
    if (!ReadInt(*s, "ComPort", v)) return false;
    // As high as the port dialog goes.
    ComPort = std::max(std::min(v, 256), 1);
    if (!ReadInt(*s, "ComSpeedHigh", v)) return false;
    ComSpeedHigh = std::max(std::min(v, 1), 0);
    CurrentDirectory = ReadText(*s, "Current Directory");
    s->endGroup();

    s->beginGroup("Recent File List");
    // Empty values are the unused places of a shorter list, not entries.
    for (int i = 0; i < RecentCount; ++i) {
        const std::string path = ReadText(*s, QString("Recent%1").arg(i));
        if (!path.empty()) Recent->AddBottom(path);
    }
    s->endGroup();

    s->beginGroup("View Option");
    if (!ReadInt(*s, "FontSize Percentage", v)) return false;
    FontSizePercentage = std::max(std::min(v, 1000), 25);
    if (!ReadInt(*s, "Toolbar Visible", v)) return false;
    ToolbarVisible = v != 0 ? 1 : 0;
    s->endGroup();

    s->beginGroup("Window Position");
    // The window bounds are not range-checked; the short-circuit stops at the first value that
    // fails.
    if (!ReadInt(*s, "Left", Left) || !ReadInt(*s, "Top", Top) || !ReadInt(*s, "Width", Width) ||
        !ReadInt(*s, "Height", Height) || !ReadInt(*s, "SplitterV", SplitterV))
        return false;
    s->endGroup();

    s->beginGroup("Setup");
    if (!ReadInt(*s, "ModelType", v)) return false;
    // Only the low byte is kept, so 257 becomes 1; the value is not checked against the three
    // model types.
    ModelType = static_cast<uint8_t>(v & 0xFF);
    s->endGroup();
    return true;
}

void indEnviron::LoadOwner()
{
    auto s = OpenSettings(true);
    UserName = ReadText(*s, "UserName");
    CompanyName = ReadText(*s, "CompanyName");
    SerialNumber = ReadText(*s, "SerialNumber");
}

void indEnviron::Load()
{
    // Defaulted becomes 0 only when every required user value was read.
    if (!LoadUser())
        SetDefaults();
    else
        Defaulted = 0;
    // Owner information and the maker word are read whether or not the user settings loaded.
    LoadOwner();
    LoadMakerWord();
}

void indEnviron::LoadMakerWord()
{
    const QString key = QStringLiteral("Setup/MakerWord");
    QVariant word = OpenSettings(false)->value(key);
    // The shipped defaults apply only when the user's file has no such key at all, so an empty
    // user value leaves the mode closed. "  Word " is stored as "word".
    if (!word.isValid() && !Setup.defaultsFile.empty()) {
        word = QSettings(Text(Setup.defaultsFile), QSettings::IniFormat).value(key);
    }
    MakerWord = word.toString().trimmed().toLower().toStdString();
}

void indEnviron::Save()
{
    auto s = OpenSettings(false);
    // A store that cannot be written, such as a read-only file, is silently left as it is.
    if (!s->isWritable()) return;

    s->beginGroup("Global");
    s->setValue("KVR", Marker);
    s->setValue("ComPort", ComPort);
    s->setValue("ComSpeedHigh", ComSpeedHigh);
    s->setValue("Current Directory", Text(CurrentDirectory));
    s->endGroup();

    s->beginGroup("Recent File List");
    // All ten slots are written, so entries left from a longer list are overwritten.
    for (int i = 0; i < RecentCount; ++i)
        s->setValue(QString("Recent%1").arg(i), Text(Recent->GetPath(i)));
    s->endGroup();

    s->beginGroup("View Option");
    s->setValue("FontSize Percentage", FontSizePercentage);
    s->setValue("Toolbar Visible", ToolbarVisible);
    s->endGroup();

    s->beginGroup("Window Position");
    s->setValue("Left", Left);
    s->setValue("Top", Top);
    s->setValue("Width", Width);
    s->setValue("Height", Height);
    s->setValue("SplitterV", SplitterV);
    s->endGroup();

    s->beginGroup("Setup");
    s->setValue("ModelType", static_cast<int>(ModelType));
    s->endGroup();
    // Failures are not reported: there is nobody left to tell at exit.
    s->sync();
}
