#include "game/QvnUserFolders.h"

#include <cstring>

#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "platform/win/Files.h"
#include "platform/win/Folders.h"
#include "platform/win/WinTypes.h"

namespace {

// A name from the text tables makes exactly one folder below the documents
// folder: nothing empty, no separators and no parent references.
bool IsPlainFolderName(const char* name)
{
    if (!name || !name[0] || std::strcmp(name, ".") == 0)
        return false;
    if (std::strchr(name, '\\') || std::strchr(name, '/') || std::strstr(name, ".."))
        return false;
    return true;
}

} // namespace

CQvEString GetUserDocumentsFolder(bool create)
{
    char documents[MAX_PATH];
    if (!plat::GetDocumentsFolder(documents, sizeof(documents)))
        return CQvEString();
    const char* keys[] = {"COMPANY_NAME", "GAME_NAME"};
    CQvEString folder(documents);
    for (const char* key : keys)
    {
        const char* name = Translate(key);
        if (!IsPlainFolderName(name))
        {
            LogPrintf("#?WARN: [UserFolder] El texto '%s' ('%s') no vale como nombre de carpeta.\n", key, name);
            return CQvEString();
        }
        folder.AppendFormat("\\%s", name);
        if (create)
            plat::CreateDirectory(folder.c_str());
    }
    folder += "\\";
    return folder;
}

CQvEString GetUserSubFolder(const char* key, bool create)
{
    CQvEString folder = GetUserDocumentsFolder(create);
    if (folder.IsEmpty())
        return folder;
    const char* name = Translate(key);
    if (!IsPlainFolderName(name))
    {
        LogPrintf("#?WARN: [UserFolder] El texto '%s' ('%s') no vale como nombre de carpeta.\n", key, name);
        return CQvEString();
    }
    folder += name;
    if (create)
        plat::CreateDirectory(folder.c_str());
    folder += "\\";
    return folder;
}
