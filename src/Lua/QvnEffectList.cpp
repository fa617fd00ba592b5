#include "Lua/QvnEffectList.h"

#include <cstring>
#include <vector>

#include "Lua/QvnEventFunction.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "gamedata/QvnJObject.h"

CQvnEffectList::~CQvnEffectList() { Clear(); }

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

namespace {
uint32_t Length(const char* name) { return static_cast<uint32_t>(strlen(name)); }
} // namespace

// An empty list answers without even hashing the name: the game model asks
// for effect values of every player it rates.
template <class T, class... A>
T CQvnEffectList::Pass(const char* name, uint32_t length, const T& value, const A&... arguments) const
{
    if (m_mapFunctions.empty())
        return value;
    CQvnEventFunction* function = Find(name, length);
    // The function holds itself across its call into Lua.
    return function ? function->Call(value, arguments...) : value;
}

int32_t CQvnEffectList::Aplicar(const char* name, const int32_t& value) const
{
    return Pass(name, Length(name), value);
}

uint32_t CQvnEffectList::Aplicar(const char* name, const uint32_t& value) const
{
    return Pass(name, Length(name), value);
}

float CQvnEffectList::Aplicar(const char* name, const float& value) const { return Pass(name, Length(name), value); }

int64_t CQvnEffectList::Aplicar(const char* name, const int64_t& value) const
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
    {
        function->Hold();
        function->event->Call();
        function->Unhold();
    }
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
        CQvnEventFunction::Destroy(function);
    return entry->second;
}

void CQvnEffectList::Remove(const char* name)
{
    // The scripts asked may change the list itself: walk a copy of its keys
    // and look each one up again after every call.
    std::vector<uint32_t> keys;
    keys.reserve(m_mapFunctions.size());
    for (const auto& entry : m_mapFunctions)
        keys.push_back(entry.first);
    for (uint32_t key : keys)
    {
        auto it = m_mapFunctions.find(key);
        if (it == m_mapFunctions.end())
            continue;
        CQvnEventFunction* function = it->second;
        function->Hold();
        const int32_t left = function->RemoveByName(name);
        const bool alive = function->Unhold();
        it = m_mapFunctions.find(key);
        if (left == 0 && alive && it != m_mapFunctions.end() && it->second == function)
        {
            m_mapFunctions.erase(it);
            CQvnEventFunction::Destroy(function);
        }
    }
}

void CQvnEffectList::Clear()
{
    // Emptied before the functions end, so that nothing reaches them meanwhile.
    std::map<uint32_t, CQvnEventFunction*> functions;
    functions.swap(m_mapFunctions);
    for (auto& entry : functions)
        CQvnEventFunction::Destroy(entry.second);
}
