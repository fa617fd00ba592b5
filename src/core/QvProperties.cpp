#include "core/QvProperties.h"

#include <cstring>

#include "core/QvECase.h"
#include "core/QvELog.h"

CQvPropertyName::CQvPropertyName(const char* text)
{
    std::memset(m_acName, 0, sizeof m_acName);
    if (!text)
        return;
    const size_t n = std::strlen(text);
    const size_t keep = n > 16 ? 16 : n;
    std::memcpy(m_acName, text + (n - keep), keep);
    QvStrUpr(reinterpret_cast<char*>(m_acName));
}

bool CQvPropertyName::operator<(const CQvPropertyName& o) const { return std::memcmp(m_acName, o.m_acName, 16) < 0; }

CQvProperties::CQvProperties(const CQvProperties& src)
{
    for (const auto& [key, value] : src.m_mapValues)
        m_mapValues.emplace(key, value->Clone());
}

CQvProperties::~CQvProperties() { Clear(); }

bool CQvProperties::Has(const char* name) const
{
    const CQvPropertyName key(name);
    m_tLock.Enter();
    const bool has = m_mapValues.count(key) != 0;
    m_tLock.Leave();
    return has;
}

void CQvProperties::Remove(const char* name)
{
    const CQvPropertyName key(name);
    m_tLock.Enter();
    const auto it = m_mapValues.find(key);
    if (it != m_mapValues.end())
    {
        delete it->second;
        m_mapValues.erase(it);
    }
    m_tLock.Leave();
}

void CQvProperties::Clear()
{
    m_tLock.Enter();
    for (auto& [key, value] : m_mapValues)
        delete value;
    m_mapValues.clear();
    m_tLock.Leave();
}

void CQvProperties::ReportBadGet(const CQvPropertyName& key, bool present) const
{
    if (present)
        LogPrintf("#¡[CQvProperties] La propiedad '%s' se ha leído con otro tipo\n", key.GetText());
    else
        LogPrintf("#¡[CQvProperties] La propiedad '%s' no existe\n", key.GetText());
}

void CQvProperties::ReportKindChange(const CQvPropertyName& key) const
{
    LogPrintf("#?[CQvProperties] WARN: La propiedad '%s' cambia de tipo\n", key.GetText());
}
