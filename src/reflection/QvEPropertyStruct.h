// Structure descriptors: a record described as an ordered list of named
// fields, each with its descriptor, byte offset, flags and optional default.
//
// Describing a record, built once and owned by the registry:
//
//     CQvEPropertyStruct* s = new CQvEPropertyStruct("light");
//     float range = 10.0f;                      // the default, as a member
//     s->AddMember("range", 0, offsetof(SLight, range), CQvEPropertyFloat::Instance(), &range);
//     s->AddMember("names", 0, offsetof(SLight, names),
//                  CQvEPropertyArray::Get<CQvEString>(CQvEPropertyString::Instance()));
//     CQvEProperty::AddOwned(s);
//
// Offsets are those of the C++ record (offsetof; records with class members
// need "-Winvalid-offsetof" silenced where they are described). Fields
// without a default keep their value when a file does not mention them.
#pragma once

#include <cstdint>

#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyValue.h"

// One field of a structure.
class CQvEPropertyInstance
{
public:
    enum : uint32_t
    {
        FLAG_KEEP_CASE = 1,      // written with the case it was added with
        FLAG_NO_SCENE_STATE = 2, // left out of the scene's object-state captures
        FLAG_NOT_SAVED = 4,      // not written, not converted; takes its default when set from a value
        FLAG_HIDDEN = 16,        // no editor row
        FLAG_NO_UNDO = 32,       // left out of the editor's undo snapshots
    };

    bool HasDefault() const { return m_Default.GetByteCount() > 0 || m_Default.GetChildCount() > 0; }
    bool IsSaved() const { return (m_uFlags & FLAG_NOT_SAVED) == 0; }

    CQvEString m_Name;
    uint32_t m_uId = 0;
    uint32_t m_uFlags = 0;
    int32_t m_iOffset = 0;
    CQvEPropertyValue m_Default;
    CQvEProperty* m_pProperty = nullptr;
};

// Called after a record was read or set from a value.
typedef uint32_t (*QvEPostReadCallback)(void* record);

class CQvEPropertyStruct : public CQvEProperty
{
public:
    enum : uint8_t
    {
        STRUCT_COMPACT = 2
    };

    CQvEPropertyStruct();
    explicit CQvEPropertyStruct(const char* name);
    ~CQvEPropertyStruct() override;

    // Appends a field and returns its index. def, when given, points to a
    // member whose value becomes the field's default.
    int AddMember(const char* name, uint32_t flags, int32_t offset, CQvEProperty* property, const void* def = nullptr);
    // Appends a field right behind the last one (aligned for its kind).
    int AddMemberPacked(const char* name, uint32_t flags, CQvEProperty* property);
    int AddMemberPackedKeepCase(const char* name, uint32_t flags, CQvEProperty* property);
    void SetLabelField(const char* name);
    void Repack();
    uint32_t SetDefaults(void* record);

    // Field lookups: by name without regard to case, and by id.
    bool FindField(const char* name, CQvEPropertyInstance** field);
    bool FindFieldByKey(uint32_t id, CQvEPropertyInstance** field);
    int FindFieldIndex(const char* name) const;
    // The index of the first field of that name, without regard to case; -1 and false when none.
    bool FindFieldByName(const char* name, int& index) const;

    uint32_t GetFieldCount() const { return m_arrFields.count; }
    CQvEPropertyInstance& GetField(uint32_t i) { return m_arrFields[i]; }
    const CQvEPropertyInstance& GetField(uint32_t i) const { return m_arrFields[i]; }
    bool IsCompact() const { return (m_uStructFlags & STRUCT_COMPACT) != 0; }
    void SetCompact(bool compact);

    // The id of a field: the CRC-32 of "type name" as stored.
    static uint32_t MakeFieldId(const char* typeName, const char* fieldName);

    QVE_PROPERTY_VALUE_OVERRIDES;
    bool IsChildShown(const CQvEPropertyValue& value, int index) override;
    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override;
    int GetShownChildCount() override;
    CQvEProperty* GetShownChild(int n, CQvEString& name, CQvEString& typeName) override;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;
    bool IsStruct() override { return true; }

    void ConstructValue(void* member) override;
    void DestroyValue(void* member) override;

    virtual void MakeDefaultValue(CQvEPropertyValue& value);
    virtual uint32_t Initialise(void* record);

    TQvEDArray<CQvEPropertyInstance> m_arrFields;
    int32_t m_iLabelField = -1;
    int32_t m_iEditorField = -1;
    QvEPostReadCallback m_pPostRead = nullptr;
    uint8_t m_uStructFlags = 1;

protected:
    int AppendField(const char* name, bool keepCase, uint32_t flags, int32_t offset, CQvEProperty* property);
    void Grow(int32_t offset, CQvEProperty* property);
    void ReadEntries(CQvEUtilFileTXT& file, CQvEString& token, void* record);
};

// A curve of 2-vectors: one field "points", an array of "vector2".
class CQvEPropertyFunction : public CQvEPropertyStruct
{
public:
    CQvEPropertyFunction();
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
};

// Three floats x, y, z (compact); with the drag handle the editor lets the
// user move the point in the 3-D view.
class CQvEPropertyVector3 : public CQvEPropertyStruct
{
public:
    explicit CQvEPropertyVector3(bool dragHandle);
    static CQvEPropertyVector3* Instance();

    bool ShowsChildRows() override { return !m_bDragHandle; }
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
    void BeginSceneEdit(CQvEGenericObject* object, int row) override;
    void EndSceneEdit(CQvEGenericObject* object, int row) override;
    bool HandleSceneInput(float value, void* arg) override;
    void RenderSceneOverlay(void* arg) override;
    bool Translate(CQvEPropertyValue& value, const CQvEVector3& offset) override;

    // The value button's click starts dragging the point; the prompt's accept writes it into the row.
    static void OnDragClick(CQvEUIElement* sender, void* userData);
    static void OnDragAccept(void* context);

    bool m_bDragHandle;
    void* m_pDraggedRow = nullptr;
    int m_iDragRow = -1;
    float m_vPicked[3] = {0.0f, 0.0f, 0.0f};
};

// First-use shared structures.
CQvEPropertyStruct* BuildVector2Description();   // "vector2": x, y floats, compact
CQvEPropertyStruct* BuildVector4Description();   // "vector4": x, y, z, w (w defaults to 1), compact
CQvEPropertyStruct* BuildMatrix4x4Description(); // "matrix4x4": m00..m33, identity defaults, compact
