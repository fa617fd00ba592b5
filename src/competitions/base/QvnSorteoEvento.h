#pragma once
// Draws as day events of the calendar: the competition registers the
// draw's event name under its date and listens to the named event once,
// however many draws name it.
#include "competitions/base/QvnCompServicios.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"

namespace QvnSorteoEvento {
template <class TOwner> void Suscribir(TOwner* owner, const CQvnDate& date, const char* name)
{
    QvnComp::Host().RegistrarEventoDia(date, name);
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>(name))
    {
        event->Unsubscribe(owner);
        event->Subscribe(owner, &TOwner::OnSorteo);
    }
}

// Stops listening; with `fromCalendar`, also drops the name from its date.
inline void Quitar(const void* owner, const CQvnDate& date, const char* name, bool fromCalendar)
{
    if (CQvEventBase* event = CQvEventManager::FindEvent(name))
        event->Unsubscribe(owner);
    if (fromCalendar)
        QvnComp::Host().QuitarEventoDia(date, name);
}
} // namespace QvnSorteoEvento
