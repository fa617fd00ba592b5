// Property descriptors: one object per kind of member (bool, float, a
// structure, an array of something...) that knows how such a member is read
// from text, written as text, turned into a value tree and edited. A
// descriptor never holds the member; it is always passed in as a pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvEUtilFileTXT;
class CQvEPropertyValue;
class CQvEUIElement;
class CQvEGenericObject;
class CQvEVector3;
class CQvEProperty;
struct SQvEPropertyNameMap;

// One step of a property path, and the answer of GetChild: the name that the
// parent gives the child (at most 64 characters) and the child's descriptor.
class CQvEPropertyId
{
public:
    enum
    {
        NAME_CHARS = 64
    };

    CQvEPropertyId() { m_szName[0] = 0; }
    void SetName(const char* name);
    bool NameEquals(const char* name) const;

    char m_szName[NAME_CHARS + 1];
    CQvEProperty* m_pProperty = nullptr;
};

class CQvEProperty
{
public:
    CQvEProperty();
    explicit CQvEProperty(const char* name);
    virtual ~CQvEProperty();

    CQvEProperty(const CQvEProperty&) = delete;
    // Copies the name and the value size only.
    CQvEProperty& operator=(const CQvEProperty& other);

    // --- value operations -------------------------------------------------
    virtual void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) = 0;
    virtual void FromValue(const CQvEPropertyValue& value, void* member) = 0;
    virtual void Write(FILE* file, int depth, const void* member) = 0;
    virtual void ToValue(CQvEPropertyValue& value, const void* member) = 0;
    virtual void MakeUnsetValue(CQvEPropertyValue& value);

    // --- object editor rows -----------------------------------------------
    virtual bool ChangesChildRows();
    virtual bool ShowsChildRows();
    virtual bool IsChildShown(const CQvEPropertyValue& value, int index);
    virtual void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child);
    virtual int GetShownChildCount();
    virtual CQvEProperty* GetShownChild(int n, CQvEString& name, CQvEString& typeName);
    virtual bool ZeroFillsNewElements();
    virtual CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                               const char* ownerTypeName);
    virtual void ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control);
    virtual void AddEditorMenuEntries(CQvEProperty* owner, CQvEUIElement* control);
    // The row builder's names for the two hooks above: a part that can change
    // its children gets no row while several objects are selected, and a child
    // row (or its control) of this descriptor's value takes its menu entries.
    bool HideInMultiSelection() { return ChangesChildRows(); }
    void BindChildRow(int index, CQvEUIElement* row)
    {
        (void)index;
        AddEditorMenuEntries(this, row);
    }
    virtual bool Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b);
    // Writes the caption of an editor row into dest (destSize bytes, terminated).
    virtual void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                            const CQvEPropertyValue& value);
    virtual const char* GetTypeName(const CQvEPropertyValue& value);
    virtual bool IsStruct();
    virtual bool IsEnum();
    virtual bool IsStringFrom();
    virtual bool IsPickedInScene();
    virtual bool IsObjectList();
    virtual bool BlocksChildSceneEdit();
    virtual bool IsArray();
    virtual void BeginSceneEdit(CQvEGenericObject* object, int row);
    virtual void EndSceneEdit(CQvEGenericObject* object, int row);
    virtual bool HandleSceneInput(float value, void* arg);
    virtual void RenderSceneOverlay(void* arg);
    virtual bool Translate(CQvEPropertyValue& value, const CQvEVector3& offset);
    // Translate on the tree, then on every child through its own descriptor;
    // true when any position changed (the paste moves pasted objects by it).
    bool TranslateTree(CQvEPropertyValue& value, const CQvEVector3& offset);

    // --- values in raw storage ----------------------------------------------
    // Makes a value of this kind in GetValueSize() bytes of raw storage (zero
    // bytes for the plain kinds) and ends it again; records laid out at run
    // time hold their object values (strings, arrays, ...) through these.
    virtual void ConstructValue(void* member);
    virtual void DestroyValue(void* member);

    // --- naming and the registry ------------------------------------------
    const char* GetName() const { return m_Name.c_str(); }
    void SetName(const char* name);
    uint32_t GetValueSize() const { return m_uValueSize; }
    void SetValueSize(uint32_t size) { m_uValueSize = size; }
    // Alignment that a member of this kind needs when fields are packed.
    uint32_t GetValueAlign() const { return m_uValueAlign; }

    static CQvEProperty* Find(const char* name);
    // Adds a descriptor to the set deleted at teardown (once, however often
    // added); a first-use singleton passes its slot, which teardown empties.
    static void AddOwned(CQvEProperty* property, CQvEProperty** slot = nullptr);
    // Application teardown: deletes the owned descriptors, newest first.
    static void DestroyOwned();
    static CQvEProperty* GetListHead() { return s_List; }
    CQvEProperty* GetNext() const { return m_pNext; }

    // The base caption rule of the editor rows.
    static void BaseCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName);

protected:
    // A rename after construction (the name is kept as given, case included).
    void SetNameKeepCase(const char* name);
    void SetValueAlign(uint32_t align) { m_uValueAlign = align; }

    CQvEString m_Name;
    uint32_t m_uValueSize = 0;
    uint32_t m_uValueAlign = 1;

private:
    void Link();
    static void DiscardByName();

    CQvEProperty* m_pNext = nullptr;
    CQvEProperty* m_pPrev = nullptr;

    static CQvEProperty* s_List;
    static uint32_t s_UnnamedCount;
    // Built by the first Find, discarded by every rename and destruction.
    static SQvEPropertyNameMap* s_ByName;
    static TQvEDArray<CQvEProperty*> s_Owned;
    static TQvEDArray<CQvEProperty**> s_OwnedSlots;
};

// The overrides of a descriptor that stores a value of its own: its member
// read from and written to text files and value trees, and the value that
// stands for unset. Written once here for every such descriptor.
#define QVE_PROPERTY_VALUE_OVERRIDES                                                                                   \
    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;                                        \
    void FromValue(const CQvEPropertyValue& value, void* member) override;                                             \
    void Write(FILE* file, int depth, const void* member) override;                                                    \
    void ToValue(CQvEPropertyValue& value, const void* member) override;                                               \
    void MakeUnsetValue(CQvEPropertyValue& value) override

// The overrides of a descriptor with an editor control of its own.
#define QVE_PROPERTY_EDITOR_OVERRIDES                                                                                  \
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,                          \
                                       const char* ownerTypeName) override;                                            \
    void ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control) override

// Reports, without moving the cursor, a value that is no number where a
// number is read next (the number reader then skips to the next one).
void CheckNumberAhead(CQvEUtilFileTXT& file);
// Reports a block that the end of the text closed.
void ReportMissingBrace(CQvEUtilFileTXT& file, const char* typeName);

// Translation of an editor caption key: only while the object editor runs in
// its simple mode; otherwise every key counts as missing (null).
const char* TranslateEditorKey(const char* key);
// Copies the translation of an editor caption key into dest; false (dest
// untouched) when there is none.
bool CopyTranslatedCaption(char* dest, size_t destSize, const char* key);
// Formats "fmt" with the given arguments into a 256-byte key (cut there).
void FormatKey(char (&key)[256], const char* fmt, ...);
// Every blank of a caption key becomes '_'.
void BlanksToUnderscores(char* key);
// Copies src into dest (destSize bytes), always terminated.
void CopyCaption(char* dest, size_t destSize, const char* src);
