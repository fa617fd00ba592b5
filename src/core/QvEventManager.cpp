#include "core/QvEventManager.h"

#include "core/QvELog.h"
#include "core/QvEProfiler.h"

CQvEventManager* g_pEventManager = nullptr;

void CQvEventManager::Init()
{
    CQvEProfileScope scope("CQvEventManager::Init");
    if (!g_pEventManager)
        g_pEventManager = new CQvEventManager;
}

void CQvEventManager::Shutdown()
{
    if (!g_pEventManager)
        return;
    auto& byName = g_pEventManager->m_mapByName;
    while (!byName.empty())
    {
        CQvEventBase* ev = byName.begin()->second;
        byName.erase(byName.begin());
        delete ev;
    }
    g_pEventManager->m_mapById.clear();
    delete g_pEventManager;
    g_pEventManager = nullptr;
}

CQvEventBase* CQvEventManager::FindEvent(const char* name)
{
    if (!g_pEventManager)
    {
        ReportNoManager(name);
        return nullptr;
    }
    auto it = g_pEventManager->m_mapByName.find(name);
    return it == g_pEventManager->m_mapByName.end() ? nullptr : it->second;
}

void CQvEventManager::ReportNoManager(const char* name)
{
    LogPrintf("#![CQvEventManager] Evento '%s' pedido sin gestor de eventos\n", name);
}

void CQvEventManager::ReportWrongType(const char* name)
{
    LogPrintf("#![CQvEventManager] El evento '%s' se ha pedido con otro tipo de dato\n", name);
}
