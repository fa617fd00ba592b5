#include "Lua/QvnEffectList.h"

#include <cstring>

#include "Lua/QvnEventFunction.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "game/QvnJObject.h"

CQvnEffectList::~CQvnEffectList()
{
    Clear();
}

uint32_t CQvnEffectList::HashName(const char* name, uint32_t length)
{
    // The same signed-byte FNV-1a as the saved-data keys.
    return CQvnJObject::HashBytes(name, length);
}

CQvnEventFunction* CQvnEffectList::Find(const char* name, uint32_t length) const
{
    const auto found = m_mapFunctions.find(HashName(name, length));
    return found == m_mapFunctions.end() ? nullptr : found->second;
}

namespace
{
uint32_t Length(const char* name)
{
    return static_cast<uint32_t>(strlen(name));
}
} // namespace

// An empty list answers without even hashing the name: the game model asks
// for effect values of every player it rates.
template <class T, class... A>
T CQvnEffectList::Pass(const char* name, uint32_t length, const T& value, const A&... arguments) const
{
    if (m_mapFunctions.empty())
        return value;
    CQvnEventFunction* function = Find(name, length);
    return function ? function->Call(value, arguments...) : value;
}

int32_t CQvnEffectList::ApplyEffect(const char* name, const int32_t& value)
{
    return Pass(name, Length(name), value);
}

uint32_t CQvnEffectList::ApplyEffect(const char* name, const uint32_t& value)
{
    return Pass(name, Length(name), value);
}

float CQvnEffectList::ApplyEffect(const char* name, const float& value)
{
    return Pass(name, Length(name), value);
}

int64_t CQvnEffectList::ApplyEffect(const char* name, const int64_t& value)
{
    return Pass(name, Length(name), value);
}

double CQvnEffectList::ApplyEffect(const CQvEString& name, const double& value)
{
    return Pass(name.c_str(), name.Length(), value);
}

double CQvnEffectList::ApplyEffect(const CQvEString& name, const double& value, const double& argument)
{
    return Pass(name.c_str(), name.Length(), value, argument);
}

double CQvnEffectList::ApplyEffect(const CQvEString& name, const double& value, const CQvEString& argument)
{
    return Pass(name.c_str(), name.Length(), value, argument);
}

CQvEString CQvnEffectList::ApplyEffect(const CQvEString& name, const CQvEString& value)
{
    return Pass(name.c_str(), name.Length(), value);
}

CQvEString CQvnEffectList::ApplyEffect(const CQvEString& name, const CQvEString& value, const double& argument)
{
    return Pass(name.c_str(), name.Length(), value, argument);
}

CQvEString CQvnEffectList::ApplyEffect(const CQvEString& name, const CQvEString& value, const CQvEString& argument)
{
    return Pass(name.c_str(), name.Length(), value, argument);
}


void CQvnEffectList::Call(const char* name)
{
    if (m_mapFunctions.empty())
        return;
    if (CQvnEventFunction* function = Find(name, Length(name)))
        function->event->Call();
}

CQvnEventFunction* CQvnEffectList::Get(const char* name)
{
    const uint32_t hash = HashName(name, Length(name));
    const auto found = m_mapFunctions.find(hash);
    if (found != m_mapFunctions.end())
        return found->second;
    // Made before it is entered: making it runs scripts.
    auto* function = new CQvnEventFunction();
    const auto [entry, added] = m_mapFunctions.emplace(hash, function);
    if (!added)
        delete function;
    return entry->second;
}

void CQvnEffectList::Remove(const char* name)
{
    for (auto it = m_mapFunctions.begin(); it != m_mapFunctions.end();)
    {
        const auto next = std::next(it);
        if (it->second->RemoveByName(name) == 0)
        {
            delete it->second;
            m_mapFunctions.erase(it);
        }
        it = next;
    }
}

void CQvnEffectList::Clear()
{
    for (auto& entry : m_mapFunctions)
        delete entry.second;
    m_mapFunctions.clear();
}
