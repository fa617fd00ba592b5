// The timing and priority of each kind of match commentary.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

class CCommentsParams : public CQvEGenericObject
{
public:
    // The timing and priority of the comments whose code starts with the name.
    class CommentParams
    {
    public:
        CQvEString m_Name;
        float m_fMinDelay = 0.0f;
        float m_fMaxDelay = 10.0f;
        float m_fMinPeriod = 0.0f;
        int32_t m_iPriority = 0;
    };

    CCommentsParams();
    ~CCommentsParams() override;

    static int32_t s_iType;

    TQvEDArray<CommentParams> m_arrParams;
    // Used for the commentary kinds that the list does not name.
    CommentParams m_tDefault;
};
