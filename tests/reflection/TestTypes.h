#pragma once
// Object types and sub-object kinds that the descriptor tests register in
// place of the engine's own.
#include <cstddef>

#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyObject.h"
#include "reflection/QvEPropertyStruct.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// A resource that describes its own parameters, as a shader effect does.
class CTestEffect : public CQvEGenericObject
{
public:
    CTestEffect() : m_Params("test_effect_params")
    {
        float power = 1.0f;
        m_Params.AddMemberPacked("power", 0, CQvEPropertyFloat::Instance());
        m_Params.GetField(0).m_pProperty->ToValue(m_Params.GetField(0).m_Default, &power);
        m_Params.AddMemberPacked("passes", 0, CQvEPropertyInt::Instance());
    }

    float m_fLevel = 0.0f;
    CQvEPropertyStruct m_Params;
};

inline int32_t TestEffectParamsOffset()
{
    CTestEffect probe;
    return static_cast<int32_t>(reinterpret_cast<char*>(&probe.m_Params) - reinterpret_cast<char*>(&probe));
}

// Registers a type with an automatic "name" field; returns its index.
inline int RegisterTestType(const char* name, uint32_t flags, QvEObjectFactory factory)
{
    CQvEObjectDesc* desc = new CQvEObjectDesc;
    desc->SetName(name);
    desc->m_uFlags = flags;
    desc->m_pFactory = factory;
    desc->AddMember("name", CQvEPropertyInstance::FLAG_HIDDEN, offsetof(CQvEGenericObject, m_Name),
                    CQvEPropertyString::Instance());
    return CQvEObjectDesc::AppendType(desc);
}

// "effect": a resource type with one saved float.
inline int RegisterTestEffect()
{
    int t = RegisterTestType("effect", 0x1, []() -> CQvEGenericObject* { return new CTestEffect; });
    float level = 0.5f;
    CQvEObjectDesc::GetType(t)->AddMember("level", 0, offsetof(CTestEffect, m_fLevel), CQvEPropertyFloat::Instance(),
                                          &level);
    return t;
}

// Sub-objects of an object list: the kind id right behind the table of
// virtual operations.
class CTestShape
{
public:
    virtual ~CTestShape() { --s_iAlive; }
    CTestShape() { ++s_iAlive; }
    CTestShape(const CTestShape& other) : m_iKind(other.m_iKind) { ++s_iAlive; }

    int32_t m_iKind = -1;
    static inline int s_iAlive = 0;
};

class CTestCircle : public CTestShape
{
public:
    float m_fRadius = 1.0f;
};

class CTestBox : public CTestShape
{
public:
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    bool m_bSolid = true;
};

typedef CQvEPropertyObject<CTestShape> CTestShapeList;

inline CTestShapeList* BuildShapeList()
{
    static CQvEProperty* slot = nullptr;
    if (!slot)
    {
        CTestShapeList* list = new CTestShapeList("shape", offsetof(CTestShape, m_iKind));
        float one = 1.0f;
        list->AddClass<CTestCircle>("circle")->AddMember("radius", 0, offsetof(CTestCircle, m_fRadius),
                                                         CQvEPropertyFloat::Instance(), &one);
        auto* box = list->AddClass<CTestBox>("box");
        box->AddMember("w", 0, offsetof(CTestBox, m_fWidth), CQvEPropertyFloat::Instance());
        box->AddMember("h", 0, offsetof(CTestBox, m_fHeight), CQvEPropertyFloat::Instance());
        bool solid = true;
        box->AddMember("solid", CQvEPropertyInstance::FLAG_NOT_SAVED, offsetof(CTestBox, m_bSolid),
                       CQvEPropertyBool::Instance(), &solid);
        CQvEProperty::AddOwned(slot = list, &slot);
    }
    return static_cast<CTestShapeList*>(slot);
}

#pragma GCC diagnostic pop
