// Object lists: a member holding a pointer to one polymorphic sub-object (or
// null) whose kind is chosen in the data. Each kind is a structure named
// after the list and the kind; the text form is the kind's name in quotes
// followed by the kind's structure block.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/QvECase.h"
#include "core/QvEDArray.h"
#include "core/QvELog.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"

// Helpers shared by every list.
namespace QvEObjectList {
// The kind name of a class as its run-time type information spells it.
CQvEString ClassName(const std::type_info& type);
// A token read as a kind name: a quoted token loses its quotes.
void Unquote(CQvEString& token);
} // namespace QvEObjectList

template <class T> class CQvEPropertyObject : public CQvEProperty
{
public:
    // A registered kind: its structure and its factories.
    class Object : public CQvEPropertyStruct
    {
    public:
        explicit Object(const char* fullName) : CQvEPropertyStruct(fullName) {}

        T* (*create)() = nullptr;
        T* (*clone)(const T*) = nullptr;
        void (*destroy)(T*) = nullptr;
        int32_t id = 0;
        bool hidden = false;
    };

    typedef void (*KindChosen)(int32_t id, Object* kind, CQvEPropertyValue& value);

    CQvEPropertyObject(const char* name, int32_t kindIdOffset, KindChosen onKindChosen = nullptr)
        : CQvEProperty(name), kindIdOffset(kindIdOffset), onKindChosen(onKindChosen)
    {
        m_uValueSize = sizeof(T*);
        SetValueAlign(alignof(T*));
    }

    ~CQvEPropertyObject() override
    {
        for (uint32_t i = kinds.count; i > 0; --i)
            delete kinds[i - 1];
        kinds.SetCount(0);
    }

    // Registers the kind class K and returns its structure for its fields.
    template <class K> Object* AddClass(const char* name = "", int32_t id = -1, bool hidden = false)
    {
        static_assert(std::is_base_of_v<T, K>, "a kind derives from the list's base class");
        CQvEString kindName(name && name[0] ? name : QvEObjectList::ClassName(typeid(K)).c_str());
        CQvEString fullName;
        fullName.Format("%s_%s", GetName(), kindName.c_str());
        Object* kind = new Object(fullName.c_str());
        kind->create = []() -> T* { return new K(); };
        kind->clone = [](const T* source) -> T* { return new K(*static_cast<const K*>(source)); };
        kind->destroy = [](T* object) { delete static_cast<K*>(object); };
        kind->id = id == -1 ? static_cast<int32_t>(kinds.count) : id;
        kind->hidden = hidden;
        kinds.Append(kind);
        return kind;
    }

    // The kind's name: its structure name without the list's prefix.
    const char* KindName(const Object* kind) const
    {
        size_t prefix = std::strlen(GetName()) + 1;
        const char* full = kind->GetName();
        return std::strlen(full) >= prefix ? full + prefix : full;
    }

    int FindClass(const char* name) const
    {
        if (!name)
            return -1;
        for (uint32_t i = 0; i < kinds.count; ++i)
            if (QvStrICmp(kinds[i]->GetName(), name) == 0 || QvStrICmp(KindName(kinds[i]), name) == 0)
                return static_cast<int>(i);
        return -1;
    }

    int ClassOf(const T* object) const
    {
        if (!object)
            return -1;
        int32_t id = GetKindId(object);
        for (uint32_t i = 0; i < kinds.count; ++i)
            if (kinds[i]->id == id)
                return static_cast<int>(i);
        return -1;
    }

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override
    {
        T*& object = *static_cast<T**>(member);
        Destroy(object);
        file.GetToken(token);
        QvEObjectList::Unquote(token);
        int k = FindClass(token.c_str());
        if (k < 0)
        {
            if (token.c_str()[0])
                LogPrintf("#\xA1[CQvEPropertyObject] En un '%s' de '%s', objeto de tipo '%s' no reconocido.\n",
                          GetName(), file.GetFileName(), token.c_str());
            file.SkipTokenBlock(token);
            return;
        }
        object = Create(kinds[static_cast<uint32_t>(k)]);
        if (object)
            kinds[static_cast<uint32_t>(k)]->Read(file, token, object);
    }

    void Write(FILE* file, int depth, const void* member) override
    {
        const T* object = *static_cast<T* const*>(member);
        int k = ClassOf(object);
        if (k < 0)
        {
            std::fputs("\"\" { }", file);
            return;
        }
        Object* kind = kinds[static_cast<uint32_t>(k)];
        std::fprintf(file, "\"%s\"", KindName(kind));
        kind->Write(file, depth, object);
    }

    // The member owns its object (or is null).
    void DestroyValue(void* member) override { Destroy(*static_cast<T**>(member)); }

    void FromValue(const CQvEPropertyValue& value, void* member) override
    {
        T*& object = *static_cast<T**>(member);
        Destroy(object);
        int k = FindClass(value.GetText());
        if (k < 0)
            return;
        object = Create(kinds[static_cast<uint32_t>(k)]);
        if (object)
            kinds[static_cast<uint32_t>(k)]->FromValue(value, object);
    }

    void ToValue(CQvEPropertyValue& value, const void* member) override
    {
        const T* object = *static_cast<T* const*>(member);
        int k = ClassOf(object);
        if (k < 0)
        {
            value.Clear();
            value.SetText("");
            return;
        }
        Object* kind = kinds[static_cast<uint32_t>(k)];
        kind->ToValue(value, object);
        value.SetText(KindName(kind));
    }

    void MakeUnsetValue(CQvEPropertyValue& value) override
    {
        value.Clear();
        value.SetText("");
    }

    bool ChangesChildRows() override { return true; }
    bool ShowsChildRows() override { return true; }
    bool ZeroFillsNewElements() override { return true; }
    bool IsObjectList() override { return true; }

    bool IsChildShown(const CQvEPropertyValue& value, int index) override
    {
        Object* kind = KindOf(value);
        return kind ? kind->IsChildShown(value, index) : false;
    }

    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override
    {
        if (Object* kind = KindOf(value))
            kind->GetChildId(value, index, child);
    }

    int GetShownChildCount() override
    {
        int n = 0;
        for (uint32_t i = 0; i < kinds.count; ++i)
            if (!kinds[i]->hidden)
                n += kinds[i]->GetShownChildCount();
        return n;
    }

    CQvEProperty* GetShownChild(int n, CQvEString& name, CQvEString& typeName) override
    {
        for (uint32_t i = 0; i < kinds.count; ++i)
        {
            Object* kind = kinds[i];
            if (kind->hidden)
                continue;
            int count = kind->GetShownChildCount();
            if (n < count)
            {
                CQvEString ignored;
                CQvEProperty* p = kind->GetShownChild(n, name, ignored);
                typeName = kind->GetName();
                return p;
            }
            n -= count;
        }
        return nullptr;
    }

    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override
    {
        const bool simple = QvEEditorSimpleMode();
        std::vector<const char*> items;
        int selected = -1;
        const char* held = value.GetText();
        for (uint32_t i = 0; i < kinds.count; ++i)
        {
            if (simple && kinds[i]->hidden)
                continue;
            if (selected < 0 && held[0] &&
                (QvStrICmp(kinds[i]->GetName(), held) == 0 || QvStrICmp(KindName(kinds[i]), held) == 0))
                selected = static_cast<int>(items.size());
            items.push_back(kinds[i]->GetName());
        }
        return QvEEditorChoice(value, shownName, ownerTypeName, items.data(), static_cast<int>(items.size()), selected);
    }

    void ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control) override
    {
        int chosen = QvEEditorControlSelection(control);
        if (chosen < 0)
            return;
        // Positions count only the kinds that the list showed.
        const bool simple = QvEEditorSimpleMode();
        for (uint32_t i = 0; i < kinds.count; ++i)
        {
            Object* kind = kinds[i];
            if (simple && kind->hidden)
                continue;
            if (chosen-- != 0)
                continue;
            kind->MakeDefaultValue(value);
            value.SetText(kind->GetName());
            if (onKindChosen)
                onKindChosen(kind->id, kind, value);
            return;
        }
    }

    void GetCaption(char* dest, size_t destSize, const char* shownName, const char* ownerTypeName,
                    const CQvEPropertyValue& value) override
    {
        Object* kind = KindOf(value);
        if (!kind)
        {
            BaseCaption(dest, destSize, shownName, ownerTypeName);
            return;
        }
        char key[256];
        FormatKey(key, "PROPENUM_%s_%s", shownName ? shownName : "", value.GetText());
        BlanksToUnderscores(key);
        if (CopyTranslatedCaption(dest, destSize, key))
            return;
        kind->GetCaption(dest, destSize, shownName, ownerTypeName, value);
    }

    const char* GetTypeName(const CQvEPropertyValue& value) override { return value.GetText(); }

    TQvEDArray<Object*> kinds;
    int32_t kindIdOffset;
    KindChosen onKindChosen;

private:
    int32_t GetKindId(const T* object) const
    {
        int32_t id;
        std::memcpy(&id, reinterpret_cast<const char*>(object) + kindIdOffset, sizeof(id));
        return id;
    }

    T* Create(Object* kind)
    {
        T* object = kind->create ? kind->create() : nullptr;
        if (object)
            std::memcpy(reinterpret_cast<char*>(object) + kindIdOffset, &kind->id, sizeof(kind->id));
        return object;
    }

    void Destroy(T*& object)
    {
        if (!object)
            return;
        int k = ClassOf(object);
        if (k >= 0 && kinds[static_cast<uint32_t>(k)]->destroy)
        {
            kinds[static_cast<uint32_t>(k)]->destroy(object);
        }
        else if constexpr (std::has_virtual_destructor_v<T>)
        {
            delete object;
        }
        object = nullptr;
    }

    Object* KindOf(const CQvEPropertyValue& value) const
    {
        int k = FindClass(value.GetText());
        return k < 0 ? nullptr : kinds[static_cast<uint32_t>(k)];
    }
};
