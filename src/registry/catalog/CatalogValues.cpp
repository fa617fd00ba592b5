// Value structures shared by the registries, and the helpers of the catalog.
#include "registry/catalog/Catalog.h"

#include "core/math/QvEMath.h"
#include "core/math/QvEVector2Array.h"
#include "editor/floor/QvEFloorArea.h"
#include "effects/QvEFunctionEx.h"
#include "reflection/QvEPropertyEditor.h"
#include "scene/QvEColorFunction.h"

using namespace qvcatalog;

namespace qvcatalog {

CQvEPropertyStruct* FirstUseStruct(CQvEPropertyStruct*& slot, const char* name, void (*fill)(CQvEPropertyStruct*))
{
    bool made = false;
    CQvEPropertyStruct* s = FirstUse(slot, name, [&] {
        made = true;
        return new CQvEPropertyStruct(name);
    });
    if (made)
        fill(s);
    return s;
}

CQvEProperty* FirstUseButton(CQvEProperty*& slot, const char* name, const char* caption, void (*command)())
{
    return FirstUse(slot, name, [&] {
        return new CQvEPropertyButton(
            name, caption, [](void* context) { reinterpret_cast<void (*)()>(context)(); },
            reinterpret_cast<void*>(command));
    });
}

void FillEnum(CQvEPropertyEnumBase& e, const EnumMember* members, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        e.AddValue(members[i].value, members[i].name, false);
}

CQvEPropertyResource* ResourceOf(int type)
{
    CQvEObjectDesc* record = CQvEObjectDesc::GetType(type);
    if (!record)
        return nullptr;
    CQvEString name = CQvEString::FromFormat("resource_%s", record->GetName());
    if (auto* existing = FindAs<CQvEPropertyResource>(name.c_str()))
        return existing;
    CQvEPropertyResource* resource = CQvEPropertyResource::Create(type);
    CQvEProperty::AddOwned(resource);
    return resource;
}

} // namespace qvcatalog

CQvEPropertyStruct* BuildColorDescription()
{
    static CQvEPropertyStruct* s_pColor = nullptr;
    return FirstUseStruct(s_pColor, "color", [](CQvEPropertyStruct* s) {
        const float one = 1.0f;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        FieldDefault(s, "r", QV_OFFSET(CQvEColor, r), f, one);
        FieldDefault(s, "g", QV_OFFSET(CQvEColor, g), f, one);
        FieldDefault(s, "b", QV_OFFSET(CQvEColor, b), f, one);
        FieldDefault(s, "a", QV_OFFSET(CQvEColor, a), f, one);
        s->SetCompact(true);
    });
}

CQvEPropertyStruct* BuildBox2Description()
{
    static CQvEPropertyStruct* s_pBox2 = nullptr;
    return FirstUseStruct(s_pBox2, "box2", [](CQvEPropertyStruct* s) {
        Field(s, "min", QV_OFFSET(CQvEBox2, min), BuildVector2Description());
        Field(s, "max", QV_OFFSET(CQvEBox2, max), BuildVector2Description());
        s->SetCompact(true);
    });
}

CQvEPropertyStruct* BuildFunctionDescription()
{
    static CQvEPropertyFunction* s_pFunction = nullptr;
    return FirstUse(s_pFunction, "function", [] { return new CQvEPropertyFunction; });
}

CQvEPropertyStruct* BuildColorFunctionDescription()
{
    static CQvEPropertyStruct* s_pColorTime = nullptr;
    static CQvEPropertyColorFunction* s_pColorFunction = nullptr;
    return FirstUse(s_pColorFunction, "color_function", [] {
        CQvEPropertyColorFunction* colorFunction = new CQvEPropertyColorFunction;
        CQvEPropertyStruct* colorTime = FirstUseStruct(s_pColorTime, "color_time", [](CQvEPropertyStruct* s) {
            typedef CQvEColorFunction::CColorTime R;
            FieldDefault(s, "time", QV_OFFSET(R, m_fTime), CQvEPropertyFloat::Instance(), 0.0f);
            Field(s, "color", QV_OFFSET(R, m_tColor), BuildColorDescription());
        });
        Field(colorFunction, "colors", QV_OFFSET(CQvEColorFunction, m_arrColors),
              ArrayOf<CQvEColorFunction::CColorTime>(colorTime));
        return colorFunction;
    });
}

CQvEPropertyStruct* BuildFunctionExDescription()
{
    static CQvEPropertyStruct* s_pFunctionEx = nullptr;
    return FirstUseStruct(s_pFunctionEx, "function_ex", [](CQvEPropertyStruct* s) {
        FieldDefault(s, "value", QV_OFFSET(CQvEFunctionEx, m_fValue), CQvEPropertyFloat::Instance(), 0.0f);
        FieldDefault(s, "random", QV_OFFSET(CQvEFunctionEx, m_fRandom), CQvEPropertyFloat::Instance(), 0.0f);
        Field(s, "function", QV_OFFSET(CQvEFunctionEx, m_tFunction), BuildFunctionDescription());
    });
}

CQvEPropertyStruct* BuildColorFunctionExDescription()
{
    static CQvEPropertyStruct* s_pColorFunctionEx = nullptr;
    return FirstUseStruct(s_pColorFunctionEx, "color_function_ex", [](CQvEPropertyStruct* s) {
        FieldDefault(s, "value", QV_OFFSET(CQvEColorFunctionEx, m_tValue), BuildColorDescription(),
                     CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        Field(s, "function", QV_OFFSET(CQvEColorFunctionEx, m_tFunction), BuildColorFunctionDescription());
    });
}

CQvEPropertyStruct* BuildFloorAreaDescription()
{
    static CQvEPropertyStruct* s_pFloorArea = nullptr;
    return FirstUseStruct(s_pFloorArea, "floor_area", [](CQvEPropertyStruct* s) {
        Field(s, "boxes", QV_OFFSET(CQvEFloorArea, m_arrBoxes), ArrayOf<CQvEBox2>(BuildBox2Description()));
    });
}
