#pragma once
// The one manager of named events: an event is made the first time anybody
// asks for its name, and lives until Shutdown. Names are exact (case counts).
#include <cstdint>
#include <map>
#include <string>

#include "core/QvEvent.h"

class CQvEventManager
{
public:
    static void Init();
    static void Shutdown();

    // The event of that name, whatever its payload type, or null.
    static CQvEventBase* FindEvent(const char* name);

    // The event of that name, made when missing. Null (and a log line) when
    // the manager is not running or the name belongs to another payload type.
    template <class T> static CQvEvent<T>* GetEvent(const char* name);

    std::map<uint32_t, CQvEventBase*> m_mapById;
    std::map<std::string, CQvEventBase*> m_mapByName;

private:
    static void ReportNoManager(const char* name);
    static void ReportWrongType(const char* name);
};

extern CQvEventManager* g_pEventManager;

template <class T> CQvEvent<T>* CQvEventManager::GetEvent(const char* name)
{
    if (!g_pEventManager)
    {
        ReportNoManager(name);
        return nullptr;
    }
    auto it = g_pEventManager->m_mapByName.find(name);
    if (it != g_pEventManager->m_mapByName.end())
    {
        if (it->second->GetTypeTag() != QvEventTypeTag<T>())
        {
            ReportWrongType(name);
            return nullptr;
        }
        return static_cast<CQvEvent<T>*>(it->second);
    }
    const auto id = static_cast<int32_t>(g_pEventManager->m_mapById.size() + 1);
    auto* ev = new CQvEvent<T>(id, name);
    g_pEventManager->m_mapById.emplace(static_cast<uint32_t>(id), ev);
    g_pEventManager->m_mapByName.emplace(name, ev);
    return ev;
}
