#pragma once
// Object types registered in place of the engine's own for the scene's tests,
// and a fixture that registers them and tears the shared scene state down.
#include <gtest/gtest.h>

#include <cstddef>

#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/SceneTestSupport.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// A plain object that counts its updates and asks to be recycled on demand.
class CTestProp : public CQvEGenericObject
{
public:
    bool FrameMove(float dt) override
    {
        ++m_iUpdates;
        m_fLastDt = dt;
        return m_bExpire;
    }
    void OnResetDevice() override { ++m_iResets; }

    float m_fWeight = 0.0f;
    int m_iUpdates = 0;
    int m_iResets = 0;
    float m_fLastDt = 0.0f;
    bool m_bExpire = false;
};

// A 3-D object placed by its "pos" field; without a model its world box is
// the point it stands on.
class CTestBlock : public CQvE3DObject
{
public:
    void ReInit() override
    {
        CQvE3DObject::ReInit();
        SetPosition(m_vPos);
    }
    bool IsLoaded() const override
    {
        ++m_iLoadAsks;
        return m_bLoaded;
    }
    void Place(const CQvEVector3& p)
    {
        m_vPos = p;
        SetPosition(p);
    }

    CQvEVector3 m_vPos{0.0f, 0.0f, 0.0f};
    bool m_bLoaded = true;
    mutable int m_iLoadAsks = 0;
};

// Registers a type with a hidden "name" field; returns its index.
inline int RegisterSceneType(const char* name, uint32_t flags, QvEObjectFactory factory, float share = 1.0f,
                             int order = 0)
{
    CQvEObjectDesc* desc = new CQvEObjectDesc;
    desc->SetName(name);
    desc->m_uFlags = flags;
    desc->m_pFactory = factory;
    desc->m_fUpdateFraction = share;
    desc->m_iOrderKey = order;
    desc->m_pPostRead = [](void* object) -> uint32_t {
        static_cast<CQvEGenericObject*>(object)->ReInit();
        return 0;
    };
    desc->AddMember("name", CQvEPropertyInstance::FLAG_HIDDEN, offsetof(CQvEGenericObject, m_Name),
                    CQvEPropertyString::Instance());
    return CQvEObjectDesc::AppendType(desc);
}

inline int RegisterPropType(const char* name, uint32_t flags, float share = 1.0f, int order = 0)
{
    int t = RegisterSceneType(
        name, flags, []() -> CQvEGenericObject* { return new CTestProp; }, share, order);
    float weight = 0.5f;
    CQvEObjectDesc::GetType(t)->AddMember("weight", 0, offsetof(CTestProp, m_fWeight), CQvEPropertyFloat::Instance(),
                                          &weight);
    return t;
}

inline int RegisterBlockType(const char* name, uint32_t flags)
{
    int t = RegisterSceneType(name, flags, []() -> CQvEGenericObject* { return new CTestBlock; });
    CQvEObjectDesc::GetType(t)->AddMember("pos", 0, offsetof(CTestBlock, m_vPos), CQvEPropertyVector3::Instance());
    return t;
}

#pragma GCC diagnostic pop

class SceneFixture : public SceneStateTest
{
protected:
    void TearDown() override
    {
        g_tSceneCommon.Clear();
        g_tSceneCommon.m_arrSpecialTypes.SetCount(0);
        CQvEObjectDesc::DestroyTypes();
        SceneStateTest::TearDown();
    }
};
