#include "platform/win/Folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/Files.h"

namespace plat {

bool GetDocumentsFolder(char* buffer, uint32_t bufferLength)
{
    std::string folder;
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return false;
        folder = std::string(home) + "/Documents";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    std::string text = Utf8ToCp1252(folder.c_str());
    for (char& c : text)
        if (c == '/')
            c = '\\';
    if (text.size() + 1 > bufferLength)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace plat
