// Descriptors of plain members: bool, int, float, strings and file names,
// textures, references to resources, editor buttons and arrays.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/QvEDArray.h"
#include "core/QvEGlobals.h"
#include "reflection/QvEProperty.h"

class CQvEPropertyBool : public CQvEProperty
{
public:
    CQvEPropertyBool();
    static CQvEPropertyBool* Instance();

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;
};

class CQvEPropertyInt : public CQvEProperty
{
public:
    explicit CQvEPropertyInt(const char* name = "int");
    static CQvEPropertyInt* Instance();
    // The descriptor "uint" that exists from the program's start.
    static CQvEPropertyInt* Uint();

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;
};

// The "uint" descriptor, which exists from the program's start: the
// application builds it in its row of the global objects (app/QvEGlobals.cpp).
extern TQvEGlobalSlot<CQvEPropertyInt> g_tUintPropertySlot;
extern CQvEPropertyInt* const g_pUintProperty;

class CQvEPropertyFloat : public CQvEProperty
{
public:
    explicit CQvEPropertyFloat(const char* name = "float");
    static CQvEPropertyFloat* Instance();

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    bool Equal(const CQvEPropertyValue& a, const CQvEPropertyValue& b) override;
    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override;

    // "%.08f"; NaN as 0 and infinities as the largest finite float.
    static void WriteFloat(FILE* file, float v);
};

// A float that the editor shows on a 0..255 scale.
class CQvEPropertyFloat255 : public CQvEPropertyFloat
{
public:
    explicit CQvEPropertyFloat255(const char* name) : CQvEPropertyFloat(name) {}

    QVE_PROPERTY_EDITOR_OVERRIDES;
};

class CQvEPropertyString : public CQvEProperty
{
public:
    explicit CQvEPropertyString(const char* name = "string");
    static CQvEPropertyString* Instance();

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void ConstructValue(void* member) override;
    void DestroyValue(void* member) override;
};

// A file name picked with a file browser: the pattern's extension and folder.
class CQvEPropertyFileNameExtension : public CQvEPropertyString
{
public:
    CQvEPropertyFileNameExtension(const char* typeName, const char* extension, const char* folder);
    CQvEPropertyFileNameExtension(const char* extension, const char* folder, bool prefixFolder);

    QVE_PROPERTY_EDITOR_OVERRIDES;

    CQvEString m_Extension;
    CQvEString m_Folder;
    bool m_bPrefixFolder = false;
};

// A texture handle (CQvETexture), written by the texture's name.
class CQvEPropertyTexture : public CQvEPropertyFileNameExtension
{
public:
    CQvEPropertyTexture(const char* typeName, uint32_t loadFlags);
    static CQvEPropertyTexture* Instance();

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;
    void FromValue(const CQvEPropertyValue& value, void* member) override;
    void Write(FILE* file, int depth, const void* member) override;
    void ToValue(CQvEPropertyValue& value, const void* member) override;

    // Sets the handle to the texture of that name (extension and a leading
    // "Textures\" removed).
    void Assign(void* member, const char* name);
    void ConstructValue(void* member) override;
    void DestroyValue(void* member) override;

    uint32_t m_uLoadFlags;
};

// A counted reference (CQvEResourcePtr) to an object of one registered type.
class CQvEPropertyResource : public CQvEProperty
{
public:
    // A new descriptor named "resource_" and the type's name.
    static CQvEPropertyResource* Create(int resourceType);

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void ConstructValue(void* member) override;
    void DestroyValue(void* member) override;
    void AddEditorMenuEntries(CQvEProperty* owner, CQvEUIElement* control) override;

    void Assign(void* member, const char* name);
    void Bind(int resourceType);

    int m_iResourceType = -1;

protected:
    CQvEPropertyResource();
};

typedef void (*QvEButtonHandler)(void* context);

// An editor button: no value; written as "nothing".
class CQvEPropertyButton : public CQvEProperty
{
public:
    CQvEPropertyButton(const char* name, const char* caption, QvEButtonHandler handler, void* context);

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;
    void FromValue(const CQvEPropertyValue& value, void* member) override;
    void Write(FILE* file, int depth, const void* member) override;
    void ToValue(CQvEPropertyValue& value, const void* member) override;
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
    static void OnClick(CQvEUIElement* sender, void* userData);
    // The button whose handler is running (null otherwise): a handler finds its row by it.
    static CQvEUIElement* GetClickedControl() { return s_pClicked; }

    CQvEString m_Caption;
    QvEButtonHandler m_pHandler;
    void* m_pContext;

private:
    static CQvEUIElement* s_pClicked;
};

// Array member operations of one element type.
typedef void (*QvEArrayResize)(void* array, uint32_t count, bool zeroFill);
typedef uint32_t (*QvEArrayCount)(const void* array);
typedef void* (*QvEArrayData)(void* array);

class CQvEPropertyArray : public CQvEProperty
{
public:
    CQvEPropertyArray();
    explicit CQvEPropertyArray(const char* name) : CQvEProperty(name) {}

    // The shared "array<%s>" descriptor of the element, made on first use.
    template <class T> static CQvEPropertyArray* Get(CQvEProperty* element);
    // The resize operation of arrays of T: exact growth, zero fill on request.
    template <class T> static void Resize(void* array, uint32_t count, bool zeroFill);

    // Makes this an array of the element: its name and value size.
    void Init(CQvEProperty* element);
    template <class T> void SetElementType();

    QVE_PROPERTY_VALUE_OVERRIDES;
    bool ChangesChildRows() override { return true; }
    bool ShowsChildRows() override { return true; }
    bool IsArray() override { return true; }
    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override;
    int GetShownChildCount() override { return 1; }
    CQvEProperty* GetShownChild(int n, CQvEString& name, CQvEString& typeName) override;
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
    void AddEditorMenuEntries(CQvEProperty* owner, CQvEUIElement* control) override;
    // The add button: one unset element appended to the single selected object's array.
    static void OnAddClick(CQvEUIElement* sender, void* userData);
    // Empties the copy that the element rows' "copy" entry keeps.
    static void ClearEditorClipboard();

    // Element access for the readers.
    uint32_t GetCount(const void* member) const { return m_pCount ? m_pCount(member) : 0; }
    void SetCount(void* member, uint32_t count);
    void* GetElement(void* member, uint32_t index) const;
    const void* GetElement(const void* member, uint32_t index) const;
    // Appends one element (zero-filled when the element asks for it) and returns it.
    void* AddElement(void* member);
    void ConstructValue(void* member) override;
    void DestroyValue(void* member) override;

    CQvEProperty* m_pElement = nullptr;
    QvEArrayResize m_pResize = nullptr;
    uint32_t m_uElementSize = 0;
    QvEArrayCount m_pCount = nullptr;
    QvEArrayData m_pData = nullptr;
    void (*m_pConstruct)(void* array) = nullptr;
    void (*m_pDestroy)(void* array) = nullptr;
};

template <class T> void CQvEPropertyArray::Resize(void* array, uint32_t count, bool zeroFill)
{
    TQvEDArray<T>& a = *static_cast<TQvEDArray<T>*>(array);
    uint32_t old = a.count;
    const bool fresh = count > a.capacity;
    a.SetCount(count, true);
    // A new buffer holds default elements: plain records get their field
    // defaults, not raw bytes. (Slots of the old buffer that a shrink left
    // keep their values, as they do for every element type.)
    if constexpr (std::is_trivially_copyable_v<T>)
        if (fresh)
            for (uint32_t i = old; i < count; ++i)
                a[i] = T();
    if (zeroFill && count > old)
    {
        if constexpr (std::is_trivially_copyable_v<T>)
            std::memset(static_cast<void*>(&a[old]), 0, (count - old) * sizeof(T));
    }
}

template <class T> void CQvEPropertyArray::SetElementType()
{
    m_pResize = &Resize<T>;
    m_uElementSize = sizeof(T);
    m_pCount = [](const void* array) -> uint32_t { return static_cast<const TQvEDArray<T>*>(array)->count; };
    m_pData = [](void* array) -> void* {
        TQvEDArray<T>& a = *static_cast<TQvEDArray<T>*>(array);
        return a.count ? static_cast<void*>(&a[0]) : nullptr;
    };
    m_pConstruct = [](void* array) { new (array) TQvEDArray<T>(); };
    m_pDestroy = [](void* array) { static_cast<TQvEDArray<T>*>(array)->~TQvEDArray<T>(); };
    m_uValueSize = sizeof(TQvEDArray<T>);
    SetValueAlign(alignof(TQvEDArray<T>));
}

template <class T> CQvEPropertyArray* CQvEPropertyArray::Get(CQvEProperty* element)
{
    CQvEString name;
    name.Format("array<%s>", element->GetName());
    if (CQvEPropertyArray* found = dynamic_cast<CQvEPropertyArray*>(CQvEProperty::Find(name.c_str())))
        return found;
    CQvEPropertyArray* array = new CQvEPropertyArray;
    array->Init(element);
    array->SetElementType<T>();
    CQvEProperty::AddOwned(array);
    return array;
}

// Shader parameter types: the descriptor of a type name and back.
CQvEProperty* DescriptorForShaderType(const char* typeName);
const char* ShaderTypeName(CQvEProperty* property);
