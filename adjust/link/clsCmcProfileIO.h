#pragma once
// Single values of an initialization-style settings file ([section], key=value lines).
// Writing keeps every other line of the file; a save goes through a temporary file.

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

class clsCmcProfileIO
{
public:
    const std::string& Name() const { return name_; }
    void Name(const std::string& s) { name_ = s; }
    // The folder, ending with a slash.
    const std::string& Path() const { return path_; }
    void Path(const std::string& s) { path_ = s; }
    const std::string& Section() const { return section_; }
    void Section(const std::string& s) { section_ = s; }

    // Path = the program's folder.
    void SetCurrentPath();
    std::string GetMyProfile() const { return path_ + name_; }
    // The user's folder for the file, ending with a slash; "" for none. When set, writes
    // go there, and a key found there wins over the one in Path's file.
    const std::string& UserPath() const { return userPath_; }
    void UserPath(const std::string& s) { userPath_ = s; }
    // UserPath = the user's configuration folder ($XDG_CONFIG_HOME/Velk/).
    void SetUserConfigPath();
    // The file that writes go to: in UserPath when set, else in Path.
    std::string WriteProfile() const { return (userPath_.empty() ? path_ : userPath_) + name_; }
    std::string FullPath() const { return GetMyProfile(); }
    void FullPath(const std::string& s);

    // Supported value types: int16_t, int32_t, uint8_t, float, double, bool, std::string,
    // QDateTime. Any other type writes and reads nothing and gives false.
    template <class T> bool saveData(const std::string& sKey, const T& sData);
    template <class T> bool loadData(const std::string& sKey, T& sData);
    // The default must have the variable's type, else nothing is read.
    template <class T, class D>
    bool loadData(const std::string& sKey, T& sData, const D& sDefaultData);

    static std::string StripTerminator(const std::string& s);

    // Raw access to the file, as the profile functions do it.
    bool WriteString(const std::string& key, const std::string& value) const;
    // The value of key in Section, or the default; at most 254 characters.
    std::string ReadString(const std::string& key, const std::string& def) const;

    template <class T>
    static constexpr bool Supported =
        std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t> ||
        std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool> ||
        std::is_same_v<T, std::string> || std::is_same_v<T, QDateTime>;

private:
    template <class T> static std::string toText(const T& v, bool asDefault);
    template <class T> static void fromText(const std::string& text, T& v);

    std::string name_ = "Profile.INI";
    std::string path_;
    std::string userPath_;
    std::string section_;
};

// Value texts by type.
std::string ProfileText(int64_t v);
std::string ProfileText(double v);
std::string ProfileText(bool v);
std::string ProfileText(const QDateTime& v, bool asDefault);
std::optional<int64_t> ProfileParseInt(const std::string& text);
std::optional<double> ProfileParseDouble(const std::string& text);
bool ProfileParseBool(const std::string& text);
std::optional<QDateTime> ProfileParseDate(const std::string& text);

template <class T> std::string clsCmcProfileIO::toText(const T& v, bool asDefault)
{
    if constexpr (std::is_same_v<T, bool>)
        return ProfileText(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return ProfileText(v, asDefault);
    else if constexpr (std::is_floating_point_v<T>)
        return ProfileText(static_cast<double>(v));
    else
        return ProfileText(static_cast<int64_t>(v));
}

template <class T> void clsCmcProfileIO::fromText(const std::string& text, T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        v = ProfileParseBool(text);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = text;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (auto d = ProfileParseDate(text)) v = *d;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto d = ProfileParseDouble(text)) v = static_cast<T>(*d);
    } else {
        // A number that does not fit the variable leaves it unchanged.
        auto n = ProfileParseInt(text);
        if (n && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max())
            v = static_cast<T>(*n);
    }
}

template <class T> bool clsCmcProfileIO::saveData(const std::string& sKey, const T& sData)
{
    if constexpr (!Supported<T>)
        return false;
    else
        return WriteString(sKey, toText(sData, false));
}

template <class T> bool clsCmcProfileIO::loadData(const std::string& sKey, T& sData)
{
    return loadData(sKey, sData, T(sData));
}

template <class T, class D>
bool clsCmcProfileIO::loadData(const std::string& sKey, T& sData, const D& sDefaultData)
{
    if constexpr (!Supported<T> || !std::is_same_v<T, D>) {
        return false;
    } else {
        std::string text = ReadString(sKey, toText(sDefaultData, true));
        if (text.empty()) return false;
        text = StripTerminator(text);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        fromText(text, sData);
        return true;
    }
}
