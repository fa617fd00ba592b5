#pragma once
// A fixture type for the editor's property rows: a crate with a float, a
// bool, a structure of two floats and a structure of three, a hidden float
// and an array of four floats.
#include <cstddef>

#include "core/QvEDArray.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"

namespace qvtest {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

struct SDeep
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct SInner
{
    float a = 0.0f, b = 0.0f;
    SDeep deep;
};
struct SCrate
{
    float weight = 2.5f;
    bool lit = false;
    SInner inner;
    float secret = 0.0f;
    TQvEDArray<float> list;
};

// The crate's descriptor (owned: CQvEProperty::DestroyOwned frees it) and a value of it in `value`.
inline CQvEPropertyStruct* MakeCrate(CQvEPropertyValue& value)
{
    auto* deep = new CQvEPropertyStruct("deep");
    deep->AddMember("x", 0, offsetof(SDeep, x), CQvEPropertyFloat::Instance());
    deep->AddMember("y", 0, offsetof(SDeep, y), CQvEPropertyFloat::Instance());
    deep->AddMember("z", 0, offsetof(SDeep, z), CQvEPropertyFloat::Instance());
    auto* inner = new CQvEPropertyStruct("inner");
    inner->AddMember("a", 0, offsetof(SInner, a), CQvEPropertyFloat::Instance());
    inner->AddMember("b", 0, offsetof(SInner, b), CQvEPropertyFloat::Instance());
    inner->AddMember("deep", 0, offsetof(SInner, deep), deep);
    auto* crate = new CQvEPropertyStruct("crate");
    crate->AddMember("weight", 0, offsetof(SCrate, weight), CQvEPropertyFloat::Instance());
    crate->AddMember("lit", 0, offsetof(SCrate, lit), CQvEPropertyBool::Instance());
    crate->AddMember("inner", 0, offsetof(SCrate, inner), inner);
    crate->AddMember("secret", CQvEPropertyInstance::FLAG_HIDDEN, offsetof(SCrate, secret),
                     CQvEPropertyFloat::Instance());
    crate->AddMember("list", 0, offsetof(SCrate, list), CQvEPropertyArray::Get<float>(CQvEPropertyFloat::Instance()));
    for (CQvEProperty* p :
         {static_cast<CQvEProperty*>(deep), static_cast<CQvEProperty*>(inner), static_cast<CQvEProperty*>(crate)})
        CQvEProperty::AddOwned(p);
    SCrate record;
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        record.list.Append(f);
    crate->ToValue(value, &record);
    return crate;
}

#pragma GCC diagnostic pop

} // namespace qvtest
