// The scene: every engine object of the running program, one list per
// registered object type. Only what object files and descriptors need of it
// is here so far.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/QvEDArray.h"
#include "scene/QvEObjectContainer.h"

class CQvEGenericObject;

class CQvEScene
{
public:
    CQvEScene();
    ~CQvEScene();

    CQvEScene(const CQvEScene&) = delete;
    CQvEScene& operator=(const CQvEScene&) = delete;

    // The current scene; null when there is none.
    static CQvEScene* s_pCurrent;

    CQvEGenericObject* CreateObject(int type);
    void AddObject(CQvEGenericObject* object);
    // First object of the type whose name equals the text without regard to case.
    CQvEGenericObject* FindObject(const char* name, int type);
    // The resource of that type and name, loaded from its object file when
    // the scene does not hold it yet.
    CQvEGenericObject* FindResource(int type, const char* name);
    const TQvEDArray<CQvEGenericObject*>* GetObjects(int type) const;
    // Takes the object out of its type list and name map.
    void RemoveObject(CQvEGenericObject* object);
    // The object's entry moves from its old name's key to the new one's; a
    // key already taken keeps its object.
    void RenameInNameMap(CQvEGenericObject* object, const char* newName);
    // The object filed under the name's key in its type's name map.
    CQvEGenericObject* FindByNameKey(int type, const char* name) const;
    // The key of a name: its last 32 characters, upper-cased.
    static std::string MakeNameKey(const char* name);

    // Counts the scene's renders; objects note it when they move.
    uint32_t m_uRenderCounter = 0;
    CQvEObjectContainer m_tContainer;

private:
    TQvEDArray<CQvEGenericObject*>* List(int type);

    TQvEDArray<TQvEDArray<CQvEGenericObject*>*> m_arrTypeLists;
    std::vector<std::unordered_map<std::string, CQvEGenericObject*>> m_arrNameMaps;
};

// Index of the type whose stored (upper-case) name equals the text byte for byte; -1 when none.
int FindObjectType(const char* name);
// A new object of the type from its free pool or its factory, not yet in any scene.
CQvEGenericObject* CreateObjectOfType(int type);
