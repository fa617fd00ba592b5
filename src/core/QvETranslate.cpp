#include "core/QvETranslate.h"

#include "core/QvECase.h"
#include "core/files/QvEUtilFileTXT.h"

CQvETranslateTable& CQvETranslateTable::Get()
{
    static CQvETranslateTable table;
    return table;
}

void CQvETranslateTable::Insert(const CQvEString& key, const CQvEString& text)
{
    CQvEString upper;
    upper.AssignUpper(key);
    m_Texts.emplace(upper, text);
}

void CQvETranslateTable::Replace(const CQvEString& key, const CQvEString& text)
{
    CQvEString upper;
    upper.AssignUpper(key);
    m_Texts[upper] = text;
}

const CQvEString* CQvETranslateTable::Find(const char* key) const
{
    if (!key)
        return nullptr;
    CQvEString upper;
    upper.AssignUpper(CQvEString(key));
    auto it = m_Texts.find(upper);
    return it == m_Texts.end() ? nullptr : &it->second;
}

const char* Translate(const char* key)
{
    const CQvEString* text = CQvETranslateTable::Get().Find(key);
    return text ? text->c_str() : "";
}

bool HasTranslation(const char* key) { return CQvETranslateTable::Get().Find(key) != nullptr; }

void ReadTranslateTable(const char* fileName) { ReadTranslateTable(fileName, false); }

void ReadTranslateTable(const char* fileName, bool replace)
{
    CQvEUtilFileTXT file(fileName);
    if (file.IsEmpty())
        return;
    CQvETranslateTable& table = CQvETranslateTable::Get();
    CQvEString key;
    CQvEString text;
    while (file.GetToken(key))
    {
        if (!file.GetQuotedString(text))
            text = "";
        text.Replace("\\n", "\n");
        if (replace)
            table.Replace(key, text);
        else
            table.Insert(key, text);
    }
}

void LoadTranslateTable(const char* name)
{
    // Only the text form of a table is read; a ".bin" name stands for it.
    ReadTranslateTable(name);
}
