// Firing the match's named events.
#pragma once

#include "core/QvEventManager.h"

template <class T> void QvFireMatchEvent(const char* name, const T& value)
{
    if (CQvEvent<T>* event = CQvEventManager::GetEvent<T>(name))
        event->Fire(value);
}
