#include "render/QvEAppContext.h"

#include <cstring>

#include "render/shaders/QvEShaderConstants.h"

int32_t CQvEAppContext::s_iType = -1;

namespace {

TQvEDArray<CQvEAppContext*>& Contexts()
{
    // Never destroyed: contexts owned by a static scene go after the statics of this file.
    static TQvEDArray<CQvEAppContext*>* s_contexts = new TQvEDArray<CQvEAppContext*>;
    return *s_contexts;
}

} // namespace

CQvEAppContext::CQvEAppContext() { Contexts().Append(this); }

CQvEAppContext::~CQvEAppContext()
{
    TQvEDArray<CQvEAppContext*>& list = Contexts();
    int32_t i = -1;
    if (list.Find(this, i))
        list.RemoveAt(uint32_t(i), false);
}

const TQvEDArray<CQvEAppContext*>& CQvEAppContext::GetContexts() { return Contexts(); }

void CQvEAppContext::Init()
{
    m_tSignature.Clear();
    for (Fragment& f : m_arrValues)
    {
        f.m_tVS.Compute(CQvEShaderFunction::STAGE_VERTEX, &m_tSignature);
        m_tSignature.Merge(f.m_tVS.m_tSignature);
        f.m_tPS.Compute(CQvEShaderFunction::STAGE_PIXEL, &m_tSignature);
        m_tSignature.Merge(f.m_tPS.m_tSignature);
    }
    for (uint32_t i = 0; i < m_tConstants.GetFieldCount(); ++i)
    {
        const CQvEPropertyInstance& member = m_tConstants.GetField(i);
        QvEDeclareGlobalConstant(member.m_Name.c_str(), member.m_pProperty);
    }
}

uint32_t CQvEAppContext::FieldWidth(uint32_t n)
{
    uint32_t w = 0;
    while (n)
    {
        ++w;
        n >>= 1;
    }
    return w;
}

namespace {

// Mask and shift of each context's field, walked in creation order.
template <typename F> void ForEachField(F&& visit)
{
    uint32_t consumed = 0;
    for (CQvEAppContext* c : Contexts())
    {
        const uint32_t w = CQvEAppContext::FieldWidth(c->m_arrValues.count);
        if (w == 0)
            continue;
        const uint32_t shift = (32u - consumed - w) & 31u;
        const uint32_t mask = uint32_t((uint64_t(1) << w) - 1) << shift;
        consumed += w;
        if (visit(*c, mask, shift))
            return;
    }
}

} // namespace

uint32_t CQvEAppContext::GetMask(const char* name)
{
    uint32_t result = 0;
    if (!name)
        return 0;
    ForEachField([&](CQvEAppContext& c, uint32_t mask, uint32_t) {
        if (std::strcmp(c.m_Name.c_str(), name) != 0)
            return false;
        result = mask;
        return true;
    });
    return result;
}

const TQvEDArray<const CQvEAppContext::Fragment*>& CQvEAppContext::GetSelectedFragments(uint32_t key)
{
    static TQvEDArray<const Fragment*> s_selected;
    s_selected.SetCount(0);
    ForEachField([&](CQvEAppContext& c, uint32_t mask, uint32_t shift) {
        const uint32_t v = (key & mask) >> shift;
        // A value past the context's list selects nothing.
        if (v != 0 && v <= c.m_arrValues.count)
            s_selected.Append(&c.m_arrValues[v - 1]);
        return false;
    });
    return s_selected;
}
