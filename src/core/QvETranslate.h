// Text tables: every text the user sees is looked up by key.
#pragma once

#include <map>

#include "core/QvEString.h"

class CQvETranslateTable
{
public:
    static CQvETranslateTable& Get();

    // Keys are upper-cased; the first definition of a key is kept.
    void Insert(const CQvEString& key, const CQvEString& text);
    // Keys upper-cased; a key already present takes the new text.
    void Replace(const CQvEString& key, const CQvEString& text);
    const CQvEString* Find(const char* key) const;
    void Clear() { m_Texts.clear(); }

private:
    std::map<CQvEString, CQvEString> m_Texts;
};

// The text of the key, or "" when the table has no such key.
const char* Translate(const char* key);
bool HasTranslation(const char* key);
void LoadTranslateTable(const char* name);
void ReadTranslateTable(const char* fileName);
// The same, a later text replacing an earlier one of the same key (mods).
void ReadTranslateTable(const char* fileName, bool replace);
