// The objects of one type held by a scene (or, for persistent types, by the
// state all scenes share): creation order, a name map and the cursor of the
// rotating update.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/QvEDArray.h"

class CQvEGenericObject;

struct CQvEObjectList
{
    TQvEDArray<CQvEGenericObject*> m_arrObjects;
    // Name key (last 32 characters, upper-cased) to object.
    std::unordered_map<std::string, CQvEGenericObject*> m_mapNames;
    uint32_t m_uCursor = 0;

    // Forgets the object's own entry; another object under the key keeps it.
    void EraseName(CQvEGenericObject* object);
    // Empties the list, its name map and its cursor.
    void Clear();
};

// Deletes the last object of the array until it is empty; a dying object
// may leave the array itself and take others with it.
void QvEDeleteObjects(TQvEDArray<CQvEGenericObject*>& objects);
