// The scene: every engine object of the running program, one list per
// registered object type. Only what object files and descriptors need of it
// is here so far.
#pragma once

#include "core/QvEDArray.h"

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

private:
    TQvEDArray<CQvEGenericObject*>* List(int type);

    TQvEDArray<TQvEDArray<CQvEGenericObject*>*> m_arrTypeLists;
};

// Index of the type whose stored (upper-case) name equals the text byte for byte; -1 when none.
int FindObjectType(const char* name);
// A new object of the type from its free pool or its factory, not yet in any scene.
CQvEGenericObject* CreateObjectOfType(int type);
