#include "platform/win/Folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/Files.h"

namespace plat {
namespace {

bool IsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool GetDocumentsFolder(char* buffer, uint32_t bufferLength)
{
    std::string folder;
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    if (xdg && xdg[0] == '/' && IsFolder(xdg))
    {
        folder = xdg;
    }
    else
    {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return false;
        folder = std::string(home) + "/Documents";
        if (!IsFolder(folder.c_str()))
            return false;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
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
