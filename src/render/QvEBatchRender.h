// Batch renderers: named collectors of small draws, merged and drawn later.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"

// Pending: the queued draw request of the batch renderer (geometry, model or callback).
struct CQvEToRender
{
    // Sorting depth: larger is farther in front of the camera.
    float m_fSortDepth = 0.0f;

    // The depth of p along the current camera's view direction.
    void ComputeViewDepth(const CQvEVector3& p);
};

class CQvEBatchRender
{
public:
    explicit CQvEBatchRender(int sortMode, const char* name = "");
    ~CQvEBatchRender();

    CQvEBatchRender(const CQvEBatchRender&) = delete;
    CQvEBatchRender& operator=(const CQvEBatchRender&) = delete;

    const char* GetName() const { return m_Name.c_str(); }

    // Every batch renderer, in creation order.
    static const TQvEDArray<CQvEBatchRender*>& GetList();
    // The one the application creates with the device; null before.
    static CQvEBatchRender* s_pDefault;

    int m_iSortMode;
    CQvEString m_Name;
};
