// The object editor's undoable commands. A command names its object by the
// pair (type index, index in the scene's list of that type), never by
// pointer, so that it stays valid while undo and redo destroy and re-create
// objects.
#pragma once

#include <cstdint>
#include <ctime>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "editor/QvEEditorHelpers.h"
#include "scene/QvEObjectState.h"

class CQvEFloor;
class CQvEGenericObject;
class CQvEObjectEditorCommandModify;
class CQvEObjectEditorCommandMultiple;
class CQvEObjectEditorCommandFloor;

class CQvEObjectEditorCommand
{
public:
    CQvEObjectEditorCommand() = default;
    virtual ~CQvEObjectEditorCommand() = default;
    CQvEObjectEditorCommand(const CQvEObjectEditorCommand&) = delete;
    CQvEObjectEditorCommand& operator=(const CQvEObjectEditorCommand&) = delete;

    virtual void Redo() = 0;
    virtual void Undo() = 0;
    virtual CQvEObjectEditorCommandModify* AsModify() { return nullptr; }
    virtual CQvEObjectEditorCommandMultiple* AsMultiple() { return nullptr; }
    virtual CQvEObjectEditorCommandFloor* AsFloor() { return nullptr; }
    // Whether the command pushed right after this one folds into it.
    virtual bool CanMerge(CQvEObjectEditorCommand* next)
    {
        (void)next;
        return false;
    }
    virtual void Merge(CQvEObjectEditorCommand* next) { (void)next; }
};

// Creating an object of a type at a world position.
class CQvEObjectEditorCommandAdd : public CQvEObjectEditorCommand
{
public:
    CQvEObjectEditorCommandAdd() = default;
    CQvEObjectEditorCommandAdd(int type, const CQvEVector3& position) : m_iType(type), m_vPosition(position) {}

    void Redo() override { Create(true); }
    void Undo() override;
    // Creates the object (the paste creates without selecting); null when
    // the type allows one object and the scene already holds it.
    CQvEGenericObject* Create(bool select);

    // The clock that stamps the names of new objects (tests set their own).
    static std::time_t (*s_pfnNow)();

    int m_iType = -1;
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    // Whether the object this command stands for exists because of it: an
    // object recorded after its creation does; a single-instance type that
    // already had its object does not, and its undo removes nothing.
    bool m_bCreated = true;
};

// Removing the object at (type, index).
class CQvEObjectEditorCommandRemove : public CQvEObjectEditorCommand
{
public:
    explicit CQvEObjectEditorCommandRemove(CQvEGenericObject* object);

    void Redo() override;
    void Undo() override;

    int m_iType = -1;
    int m_iIndex = -1;
    CQvEObjectState m_tState;
};

// A change of one object's stored properties.
class CQvEObjectEditorCommandModify : public CQvEObjectEditorCommand
{
public:
    explicit CQvEObjectEditorCommandModify(CQvEGenericObject* object);
    CQvEObjectEditorCommandModify(int type, int index);

    void Redo() override { Apply(m_tAfter); }
    void Undo() override { Apply(m_tBefore); }
    CQvEObjectEditorCommandModify* AsModify() override { return this; }
    bool CanMerge(CQvEObjectEditorCommand* next) override;
    void Merge(CQvEObjectEditorCommand* next) override;
    // Whether the object is the one now at (type, index).
    bool RefersTo(const CQvEGenericObject* object) const;

    int m_iType = -1;
    int m_iIndex = -1;
    CQvEObjectState m_tBefore;
    CQvEObjectState m_tAfter;

private:
    void Capture(CQvEGenericObject* object);
    void Apply(const CQvEObjectState& state);
};

// Commands applied together, in order; owns them.
class CQvEObjectEditorCommandMultiple : public CQvEObjectEditorCommand
{
public:
    CQvEObjectEditorCommandMultiple() = default;
    ~CQvEObjectEditorCommandMultiple() override;

    void Redo() override;
    void Undo() override;
    CQvEObjectEditorCommandMultiple* AsMultiple() override { return this; }
    bool CanMerge(CQvEObjectEditorCommand* next) override;
    void Merge(CQvEObjectEditorCommand* next) override;

    void Add(CQvEObjectEditorCommand* command);
    CQvEObjectEditorCommandModify* FindModify(const CQvEGenericObject* object) const;
    // The group's Modify of the object, made and appended when it has none.
    CQvEObjectEditorCommandModify* GetModify(CQvEGenericObject* object);
    CQvEObjectEditorCommandModify* LastModify() const;

    TQvEDArray<CQvEObjectEditorCommand*> m_arrCommands;
};

// A change of a block of floor tiles with its first tile at (x, y).
class CQvEObjectEditorCommandFloor : public CQvEObjectEditorCommand
{
public:
    CQvEObjectEditorCommandFloor() = default;
    // Captures the selection's rectangle, one tile larger on every side (or
    // the whole floor but its outer ring without selection).
    CQvEObjectEditorCommandFloor(CQvEFloor& floor, bool useSelection);
    // The rectangle of the selection and of the selection moved by (dx, dy),
    // the move clamped inside the outer ring and handed back.
    void Capture(CQvEFloor& floor, bool useSelection, int32_t& dx, int32_t& dy);
    // The after and before blocks through the floor's tile application.
    void Redo() override;
    void Undo() override;
    CQvEObjectEditorCommandFloor* AsFloor() override { return this; }
    bool CanMerge(CQvEObjectEditorCommand* next) override;
    void Merge(CQvEObjectEditorCommand* next) override;

    int m_iX = 0;
    int m_iY = 0;
    TileBlock m_tBefore;
    TileBlock m_tAfter;
};
