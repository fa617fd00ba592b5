// Every engine object that the property system can create by type name.
#pragma once

#include <cstdint>

#include "core/QvEString.h"

class CQvEObjectDesc;
class CQvE3DObject;
class CQvECamera;
class CQvEMessage;
class CQvEPropertyInstance;
class CQvEUIElement;
class CQvEObjectEditorCommandMultiple;
class CQvEGenericObject;

// What a generic object asks of the current scene and of the messenger, both
// above the reflection layer: the scene and the messenger install these when
// the program starts. A null hook answers as when no scene is current.
struct SQvEObjectHooks
{
    // True while a scene is current.
    bool (*hasScene)() = nullptr;
    // The object leaves the current scene's lists and name maps.
    void (*forgetObject)(CQvEGenericObject* object) = nullptr;
    // Moves the object's entry in its type's name map of the current scene.
    void (*renameObject)(CQvEGenericObject* object, const char* name) = nullptr;
    // The current scene's resource of that type and name, or null.
    CQvEGenericObject* (*findResource)(int type, const char* name) = nullptr;
    // Messenger: the object's slot is free again.
    void (*unregisterMessenger)(CQvEGenericObject* object) = nullptr;
};

extern SQvEObjectHooks g_tObjectHooks;

class CQvEGenericObject
{
public:
    enum : uint8_t
    {
        // Saved with its scene.
        FLAG_SAVED = 0x1,
        // Captured in the editor snapshot.
        FLAG_SNAPSHOT = 0x4,
        // Read from its scene's own file: its scene writes it back whatever its type.
        FLAG_FROM_FILE = 0x8,
    };

    CQvEGenericObject();
    virtual ~CQvEGenericObject();

    CQvEGenericObject(const CQvEGenericObject&) = delete;
    CQvEGenericObject& operator=(const CQvEGenericObject&) = delete;

    // Called after the object's properties were read or changed.
    virtual void ReInit();
    // The object leaves the scene.
    virtual void Done();
    // True asks the scene to recycle the object.
    virtual bool FrameMove(float dt);
    virtual void Render() {}
    virtual void OnResetDevice() {}
    virtual void OnLostAudioDevice() {}
    // Object editor hooks: the object enters and leaves the selection,
    // per-frame editing while selected (true when it took the input), drawing
    // while selected, a changed property row (true when the whole panel must
    // be rebuilt) and a refresh of its editing state.
    virtual void OnEditorSelect() {}
    virtual void OnEditorDeselect() {}
    virtual bool EditorFrameMove(float dt)
    {
        (void)dt;
        return false;
    }
    virtual void DrawEditor() {}
    virtual bool OnPropertyChanged(CQvEPropertyInstance* field, CQvEUIElement* control,
                                   CQvEObjectEditorCommandMultiple* group)
    {
        (void)field;
        (void)control;
        (void)group;
        return false;
    }
    virtual void EditorRefresh() {}
    // An object created outside the scene joins it.
    virtual void OnAdopt() {}
    // The object editor has just created the object.
    virtual void OnEditorCreate() {}
    virtual CQvE3DObject* Get3DObject() { return nullptr; }
    virtual CQvECamera* GetCamera() { return nullptr; }
    virtual int GetTag() const { return 0; }
    virtual int GetSubTag() const { return 0; }
    // A message delivered by the messenger; true when handled.
    virtual bool OnMessage(CQvEMessage* message)
    {
        (void)message;
        return false;
    }
    // The translation of "OBJNAME_<type name>".
    virtual void GetTypeDisplayName(CQvEString& out) const;

    // Unregisters from the messenger.
    void ReleaseId();
    const CQvEString& GetName() const { return m_Name; }
    // Moves the object's entry in its type's name map of the current scene.
    void SetName(const char* name);
    CQvEObjectDesc* GetTypeEntry() const;
    // "<TYPE>s\<name>.qobj".
    void GetObjectFilePath(CQvEString& out) const;
    // Writes the object file; false (nothing written) when files are read
    // from packages only or the file cannot be written.
    bool SaveToFile();

    // A new object id from the one counter; ids are never reused.
    static int32_t TakeNextId();

    int32_t m_iMessengerId = -1;
    uint8_t m_uFlags = FLAG_SAVED | FLAG_SNAPSHOT;
    int32_t m_iType = -1;
    // Resource types: number of CQvEResourcePtr handles; others: weak-handle slot.
    int32_t m_iRefCount = -1;
    int32_t m_iId = 0;
    CQvEString m_Name;
    uint8_t m_bModified = 0;
};

// A counted reference to a resource object (a generic object of a resource
// type). The scene owns the object; the count never deletes it.
class CQvEResourcePtr
{
public:
    CQvEResourcePtr() = default;
    CQvEResourcePtr(const CQvEResourcePtr& other) { Set(other.m_pObject); }
    CQvEResourcePtr& operator=(const CQvEResourcePtr& other);
    ~CQvEResourcePtr();

    void Set(CQvEGenericObject* object);
    void Release();
    // Keeps the target when it has that type and exactly that name, else
    // looks the resource up in the current scene; true when one is set.
    bool Find(int type, const char* name);
    CQvEGenericObject* Get() const { return m_pObject; }

private:
    CQvEGenericObject* m_pObject = nullptr;
};
