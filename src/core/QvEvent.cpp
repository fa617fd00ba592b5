#include "core/QvEvent.h"

#include "core/QvELog.h"

CQvEventBase::CQvEventBase(const char* name, const void* typeTag) : m_sName(name ? name : ""), m_pTypeTag(typeTag) {}

CQvEventBase::~CQvEventBase()
{
    size_t live = 0;
    for (Listener* l : m_lstListeners)
        live += l->m_bRemoved ? 0 : 1;
    if (live > 0)
        LogPrintf("WARNING: Posible \"Event Leak\" en \"%s\". Posiblemente no lo has desregistrado.\n",
                  m_sName.c_str());
    for (Listener* l : m_lstListeners)
        delete l;
    m_lstListeners.clear();
}

size_t CQvEventBase::GetListenerCount() const
{
    size_t n = 0;
    for (Listener* l : m_lstListeners)
        n += l->m_bRemoved ? 0 : 1;
    return n;
}

bool CQvEventBase::HasListener(const Listener* listener)
{
    Lock();
    bool found = false;
    for (Listener* l : m_lstListeners)
        if (l == listener && !l->m_bRemoved)
            found = true;
    Unlock();
    return found;
}

void CQvEventBase::AddListener(Listener* listener)
{
    Lock();
    m_lstListeners.push_back(listener);
    Unlock();
}

void CQvEventBase::Unsubscribe(const void* owner)
{
    Lock();
    for (auto it = m_lstListeners.begin(); it != m_lstListeners.end();)
    {
        Listener* l = *it;
        if (l->m_pOwner != owner || l->m_bRemoved)
        {
            ++it;
        }
        else if (m_iWalking > 0)
        {
            // A firing is walking the list (perhaps inside this very
            // listener): leave the node for the walk, free it afterwards.
            l->m_bRemoved = true;
            ++it;
        }
        else
        {
            delete l;
            it = m_lstListeners.erase(it);
        }
    }
    Unlock();
}

void CQvEventBase::EndWalk()
{
    if (--m_iWalking > 0)
        return;
    for (auto it = m_lstListeners.begin(); it != m_lstListeners.end();)
    {
        if ((*it)->m_bRemoved)
        {
            delete *it;
            it = m_lstListeners.erase(it);
        }
        else
        {
            ++it;
        }
    }
}
