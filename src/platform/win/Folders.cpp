#include "platform/win/Folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win/Files.h"
#include "platform/win/Paths.h"

namespace plat {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute folder from the environment, or the fallback below HOME.
std::string BaseFolder(const char* variable, const std::string& home, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return home.empty() ? std::string() : home + "/" + fallback;
}

// Makes the folder and every missing level above it, private to the user as
// the base-directory rules ask.
bool MakeFolders(const std::string& path)
{
    if (IsFolder(path))
        return true;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string level = path.substr(0, slash);
        if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return IsFolder(path);
}

// The program's texts are Windows-1252: a folder whose name that cannot
// spell (Cyrillic, Greek, CJK...) could not be reached through it.
bool Spellable(const std::string& folder) { return NativePath(Utf8ToCp1252(folder.c_str()).c_str()) == folder; }

void DropTrailingSlashes(std::string& folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

} // namespace

std::string ReadUserDirsEntry(const std::string& file, const char* key, const std::string& home)
{
    std::ifstream in(file, std::ios::binary);
    std::string found;
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(in, line))
    {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, keyLength, key) != 0)
            continue;
        p = line.find_first_not_of(" \t", p + keyLength);
        if (p == std::string::npos || line[p] != '=')
            continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line[p] != '"')
            continue;
        ++p;
        // The value is a quoted shell word: "$HOME/..." or an absolute path;
        // a backslash takes the next character as it is.
        std::string value;
        bool closed = false;
        for (; p < line.size(); ++p)
        {
            if (line[p] == '"')
            {
                closed = true;
                break;
            }
            if (line[p] == '\\' && p + 1 < line.size())
                ++p;
            value += line[p];
        }
        if (!closed)
            continue;
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        {
            if (home.empty())
                continue;
            value = home + value.substr(5);
        }
        else if (value.empty() || value[0] != '/')
            continue;
        DropTrailingSlashes(value);
        // The last assignment wins, as when the shell reads the file.
        found = value;
    }
    return found;
}

bool GetDocumentsFolder(char* buffer, uint32_t bufferLength)
{
    const char* homeVariable = std::getenv("HOME");
    std::string home = homeVariable && homeVariable[0] == '/' ? homeVariable : "";
    DropTrailingSlashes(home);

    // A documents folder set to the home folder itself means the desktop
    // has none.
    auto usable = [&home](const std::string& folder) {
        return folder != home && IsFolder(folder) && Spellable(folder);
    };
    // The desktop's own setting first, as its tools read it.
    std::string folder;
    const std::string config = BaseFolder("XDG_CONFIG_HOME", home, ".config");
    if (!config.empty())
        folder = ReadUserDirsEntry(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR", home);
    if (!usable(folder))
    {
        const char* variable = std::getenv("XDG_DOCUMENTS_DIR");
        folder = variable && variable[0] == '/' ? variable : "";
        DropTrailingSlashes(folder);
    }
    if (!usable(folder))
        folder = home.empty() ? std::string() : home + "/Documents";
    // No documents folder at all: the game keeps its folder among the
    // user's application data.
    if (!usable(folder))
    {
        folder = BaseFolder("XDG_DATA_HOME", home, ".local/share");
        DropTrailingSlashes(folder);
        if (folder.empty() || !MakeFolders(folder))
            return false;
    }

    std::string text = Utf8ToCp1252(folder.c_str());
    for (char& c : text)
        if (c == '/')
            c = '\\';
    if (text.size() + 1 > bufferLength)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace plat
