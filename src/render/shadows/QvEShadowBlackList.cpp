#include "render/shadows/QvEShadowBlackList.h"

#include <cstring>
#include <string>

#include "core/files/QvEUtilFileTXT.h"

TQvEDArray<CQvEString>& GetShadowBlackList()
{
    static TQvEDArray<CQvEString> s_list;
    return s_list;
}

bool ReadNameList(const char* fileName, TQvEDArray<CQvEString>& list)
{
    list.SetCount(0);
    CQvEUtilFileTXT file(fileName);
    if (file.IsEmpty())
        return false;
    CQvEString line;
    while (!file.AtEnd() && file.GetRawLine(line))
    {
        std::string name(line.c_str());
        const size_t cut = name.find_first_of(" \t\r\n");
        if (cut != std::string::npos)
            name.resize(cut);
        // Blank lines name nothing.
        if (!name.empty())
            list.AddUnique(CQvEString(name.c_str()));
    }
    return true;
}

void LoadShadowBlackList() { ReadNameList("shadow_volume_black_list.qet", GetShadowBlackList()); }

bool IsShadowBlackListed(const char* modelName)
{
    if (!modelName)
        return false;
    for (const CQvEString& name : GetShadowBlackList())
        if (std::strcmp(name.c_str(), modelName) == 0)
            return true;
    return false;
}
