// Descriptors of references and composite values: object types, descriptors
// and batch renderers chosen by name, resources with their parameter block,
// one property of an object type with its value, grids of cells, IPv4
// addresses and input-control codes.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/QvEDArray.h"
#include "core/QvELog.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"

#include "reflection/QvEGenericObject.h"

class CQvEBatchRender;

// A signed 32-bit index into the object types; -1 for none.
class CQvEPropertyObjectType : public CQvEProperty
{
public:
    explicit CQvEPropertyObjectType(const char* name = "object_type");

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
};

// A pointer to a descriptor found by name; null for none.
class CQvEPropertyProperty : public CQvEProperty
{
public:
    explicit CQvEPropertyProperty(const char* name = "property");

    QVE_PROPERTY_VALUE_OVERRIDES;
};

// A pointer to a named batch renderer.
class CQvEPropertyBatchRender : public CQvEProperty
{
public:
    explicit CQvEPropertyBatchRender(const char* name = "batch_render");

    // The last batch renderer of that exact name, else the default one.
    static CQvEBatchRender* Lookup(const char* name);

    QVE_PROPERTY_VALUE_OVERRIDES;
    QVE_PROPERTY_EDITOR_OVERRIDES;
};

// The member of a resource with parameters: the reference and a parameter
// block laid out as the structure that the resource itself holds describes.
// The block holds real values (strings, textures, arrays, ...), made and
// ended by the structure that laid it out (m_pLayout); copies go through
// that structure's values, never through the bytes.
struct SQvEResourceEx
{
    SQvEResourceEx() = default;
    SQvEResourceEx(const SQvEResourceEx& other) { *this = other; }
    SQvEResourceEx& operator=(const SQvEResourceEx& other);
    ~SQvEResourceEx() { ClearBlock(); }

    // Ends the block's values and empties it.
    void ClearBlock();
    // A block of default values laid out by the structure (old values ended).
    unsigned char* MakeBlock(CQvEPropertyStruct* layout);

    CQvEResourcePtr m_Resource;
    TQvEDArray<unsigned char> m_arrParams;
    CQvEPropertyStruct* m_pLayout = nullptr;
};

class CQvEPropertyResourceEx : public CQvEPropertyResource
{
public:
    CQvEPropertyResourceEx();

    // Binds to a resource type; paramsDescriptorOffset is where a resource
    // object of that type holds the structure describing its parameters.
    void Bind(int resourceType, int32_t paramsDescriptorOffset);
    CQvEPropertyStruct* ParamsOf(CQvEGenericObject* resource) const;

    QVE_PROPERTY_VALUE_OVERRIDES;
    bool ChangesChildRows() override { return true; }
    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override;
    void ReadEditorControl(CQvEPropertyValue& value, CQvEUIElement* control) override;

    void ConstructValue(void* member) override { new (member) SQvEResourceEx(); }
    void DestroyValue(void* member) override { static_cast<SQvEResourceEx*>(member)->~SQvEResourceEx(); }

    int32_t paramsDescriptorOffset = 0;

private:
    void GrowBlock(SQvEResourceEx& member, CQvEPropertyStruct* params) const;
};

// A whole value tree: the object type's index as payload and, as its one
// child, a property of that type with its value.
class CQvEPropertyObjectPropertyValue : public CQvEProperty
{
public:
    explicit CQvEPropertyObjectPropertyValue(const char* name = "object_property_value");
    ~CQvEPropertyObjectPropertyValue() override;

    // Makes one property-value descriptor per registered object type.
    void CreatePerType();

    QVE_PROPERTY_VALUE_OVERRIDES;
    bool ChangesChildRows() override { return true; }
    bool ShowsChildRows() override { return true; }
    bool IsChildShown(const CQvEPropertyValue&, int) override { return true; }
    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override;
    QVE_PROPERTY_EDITOR_OVERRIDES;
    void ConstructValue(void* member) override { new (member) CQvEPropertyValue(); }
    void DestroyValue(void* member) override { static_cast<CQvEPropertyValue*>(member)->~CQvEPropertyValue(); }

    TQvEDArray<CQvEPropertyPropertyValue*> perType;

private:
    CQvEPropertyPropertyValue* ForType(const CQvEPropertyValue& value) const;
};

// A grid of cells stored column by column: cell (c, r) is cell c * rows + r.
template <class T> class SQvEArray2D
{
public:
    SQvEArray2D() = default;
    SQvEArray2D(const SQvEArray2D& other) { *this = other; }
    SQvEArray2D& operator=(const SQvEArray2D& other)
    {
        if (this != &other)
        {
            Free();
            if (other.m_pCells)
            {
                m_pCells = new T[static_cast<size_t>(other.m_uCols) * other.m_uRows];
                for (size_t i = 0; i < static_cast<size_t>(other.m_uCols) * other.m_uRows; ++i)
                    m_pCells[i] = other.m_pCells[i];
                m_uCols = other.m_uCols;
                m_uRows = other.m_uRows;
            }
        }
        return *this;
    }
    ~SQvEArray2D() { Free(); }

    // Equal dimensions change nothing; otherwise the cells are dropped and,
    // when both numbers are non-zero, new default cells are made.
    // Grids needing more memory than this come only from damaged files
    // (a few bytes of text can ask for any size); they stay empty.
    static constexpr uint64_t kMaxBytes = uint64_t(64) << 20;
    static bool Fits(uint32_t cols, uint32_t rows)
    {
        // Divided, not multiplied: a product of two counts and the cell size can wrap.
        return cols == 0 || rows <= kMaxBytes / sizeof(T) / cols;
    }

    void Resize(uint32_t cols, uint32_t rows)
    {
        if (cols == m_uCols && rows == m_uRows)
            return;
        Free();
        if (cols == 0 || rows == 0 || !Fits(cols, rows))
            return;
        m_pCells = new T[static_cast<size_t>(cols) * rows]();
        m_uCols = cols;
        m_uRows = rows;
    }
    uint32_t CellCount() const { return m_pCells ? m_uCols * m_uRows : 0; }

    uint32_t m_uCols = 0;
    uint32_t m_uRows = 0;
    T* m_pCells = nullptr;

private:
    void Free()
    {
        delete[] m_pCells;
        m_pCells = nullptr;
        m_uCols = m_uRows = 0;
    }
};

template <class T> class CQvEPropertyArray2D : public CQvEProperty
{
public:
    explicit CQvEPropertyArray2D(CQvEProperty* element)
        : CQvEProperty(CQvEString::FromFormat("array2d<%s>", element ? element->GetName() : "").c_str()),
          element(element)
    {
        m_uValueSize = sizeof(SQvEArray2D<T>);
        SetValueAlign(alignof(SQvEArray2D<T>));
    }

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override
    {
        SQvEArray2D<T>& grid = *static_cast<SQvEArray2D<T>*>(member);
        file.Expect("{");
        file.Expect("ncols");
        int32_t cols = file.GetInteger();
        file.Expect("nrows");
        int32_t rows = file.GetInteger();
        uint32_t ucols = cols > 0 ? static_cast<uint32_t>(cols) : 0u;
        uint32_t urows = rows > 0 ? static_cast<uint32_t>(rows) : 0u;
        bool reported = false;
        if (!SQvEArray2D<T>::Fits(ucols, urows))
        {
            LogPrintf("#\xA1[CQvEPropertyArray2D] En '%s':%d la rejilla de %d x %d celdas es demasiado grande; valores "
                      "ignorados.\n",
                      file.GetFileName(), file.GetLineNumber(), static_cast<int>(cols), static_cast<int>(rows));
            ucols = urows = 0;
            reported = true;
        }
        grid.Resize(ucols, urows);
        uint32_t cells = grid.CellCount();
        uint32_t k = 0;
        for (;;)
        {
            char next = file.PeekChar();
            if (next == 0)
            {
                ReportMissingBrace(file, GetName());
                break;
            }
            if (next == '}')
            {
                file.GetChar();
                break;
            }
            int before = file.GetOffset();
            if (cells == 0 || !element)
            {
                // No cells to hold the values: they are passed over up to the brace.
                if (!reported)
                {
                    LogPrintf("#\xA1[CQvEPropertyArray2D] En '%s':%d la rejilla no tiene celdas; valores ignorados.\n",
                              file.GetFileName(), file.GetLineNumber());
                    reported = true;
                }
                // A braced cell is passed over whole, its own braces with it.
                file.SkipTokenBlock(token);
            }
            else
            {
                element->Read(file, token, &grid.m_pCells[k]);
                k = (k + 1) % cells;
            }
            if (file.GetOffset() == before)
                break;
        }
    }

    void Write(FILE* file, int depth, const void* member) override
    {
        const SQvEArray2D<T>& grid = *static_cast<const SQvEArray2D<T>*>(member);
        std::fputc('\n', file);
        WriteTabs(file, depth);
        std::fputs("{\n", file);
        WriteTabs(file, depth + 1);
        std::fprintf(file, "ncols %d\n", static_cast<int>(grid.m_uCols));
        WriteTabs(file, depth + 1);
        std::fprintf(file, "nrows %d\n", static_cast<int>(grid.m_uRows));
        for (uint32_t k = 0; k < grid.CellCount() && element; ++k)
        {
            WriteTabs(file, depth + 1);
            element->Write(file, depth + 1, &grid.m_pCells[k]);
            std::fputc('\n', file);
        }
        WriteTabs(file, depth);
        std::fputc('}', file);
    }

    void FromValue(const CQvEPropertyValue& value, void* member) override
    {
        SQvEArray2D<T>& grid = *static_cast<SQvEArray2D<T>*>(member);
        if (value.GetByteCount() < 8)
            return;
        const unsigned char* b = value.GetBytes();
        uint32_t dims[2];
        for (int i = 0; i < 2; ++i)
            dims[i] = uint32_t(b[i * 4]) | (uint32_t(b[i * 4 + 1]) << 8) | (uint32_t(b[i * 4 + 2]) << 16) |
                      (uint32_t(b[i * 4 + 3]) << 24);
        grid.Resize(dims[0], dims[1]);
        for (uint32_t k = 0; k < grid.CellCount() && k < value.GetChildCount() && element; ++k)
            element->FromValue(value.GetChild(k), &grid.m_pCells[k]);
    }

    void ToValue(CQvEPropertyValue& value, const void* member) override
    {
        const SQvEArray2D<T>& grid = *static_cast<const SQvEArray2D<T>*>(member);
        unsigned char b[8];
        for (int i = 0; i < 4; ++i)
        {
            b[i] = static_cast<unsigned char>(grid.m_uCols >> (8 * i));
            b[4 + i] = static_cast<unsigned char>(grid.m_uRows >> (8 * i));
        }
        value.SetBytes(b, 8);
        value.SetChildCount(grid.CellCount());
        for (uint32_t k = 0; k < grid.CellCount(); ++k)
        {
            CQvEPropertyValue& child = value.GetChild(k);
            child.m_uId = 0;
            child.Clear();
            if (element)
                element->ToValue(child, &grid.m_pCells[k]);
        }
    }

    bool ChangesChildRows() override { return true; }

    void ConstructValue(void* member) override { new (member) SQvEArray2D<T>(); }
    void DestroyValue(void* member) override { static_cast<SQvEArray2D<T>*>(member)->~SQvEArray2D<T>(); }

    void GetChildId(const CQvEPropertyValue& value, int index, CQvEPropertyId& child) override
    {
        uint32_t rows = 0;
        if (value.GetByteCount() >= 8)
        {
            const unsigned char* b = value.GetBytes();
            rows = uint32_t(b[4]) | (uint32_t(b[5]) << 8) | (uint32_t(b[6]) << 16) | (uint32_t(b[7]) << 24);
        }
        if (rows == 0)
            return;
        char name[CQvEPropertyId::NAME_CHARS + 1];
        std::snprintf(name, sizeof(name), "%s (%d,%d)", element ? element->GetName() : "",
                      static_cast<int>(static_cast<uint32_t>(index) / rows),
                      static_cast<int>(static_cast<uint32_t>(index) % rows));
        child.SetName(name);
        child.m_pProperty = element;
    }

    CQvEProperty* element;
};

// A 32-bit IPv4 address, written "a.b.c.d" with a the most significant byte.
class CQvEPropertyIPAdress : public CQvEPropertyInt
{
public:
    explicit CQvEPropertyIPAdress(const char* name = "ip_adress") : CQvEPropertyInt(name) {}

    void Read(CQvEUtilFileTXT& file, CQvEString& token, void* member) override;
    void Write(FILE* file, int depth, const void* member) override;
};

// An unsigned 32-bit input-control code, written "%d".
class CQvEPropertyInputControl : public CQvEProperty
{
public:
    explicit CQvEPropertyInputControl(const char* name = "input_control");

    QVE_PROPERTY_VALUE_OVERRIDES;
    CQvEUIElement* CreateEditorControl(const CQvEPropertyValue& value, const char* shownName,
                                       const char* ownerTypeName) override;
};
