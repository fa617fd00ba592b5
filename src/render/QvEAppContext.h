// A named switch of the application: a bit field at the top of the shader
// context key, the constants its fragments use and, per value, the vertex
// and pixel fragments that it adds to every generated shader.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEShaderFunction.h"

class CQvEAppContext : public CQvEGenericObject
{
public:
    class Fragment
    {
    public:
        CQvEShaderFunction m_tVS;
        CQvEShaderFunction m_tPS;
    };
    typedef Fragment Value;

    CQvEAppContext();
    ~CQvEAppContext() override;

    // Parses the fragments and declares the constants.
    void Init();
    void ReInit() override { Init(); }

    // Mask of the whole field of the context of that name (exact case); 0 when none.
    static uint32_t GetMask(const char* name);
    // The fragment pairs that the key switches on, in context order. The list is
    // shared and overwritten by the next call.
    static const TQvEDArray<const Fragment*>& GetSelectedFragments(uint32_t key);
    // Field width for that many values: the bit length of n.
    static uint32_t FieldWidth(uint32_t n);
    // The live contexts in creation order.
    static const TQvEDArray<CQvEAppContext*>& GetContexts();

    static int32_t s_iType;

    CQvEPropertyStruct m_tConstants;
    TQvEDArray<Fragment> m_arrValues;
    // Shared by the context's fragments so that its variables get consistent indices.
    CQvEShaderSignature m_tSignature;
};
