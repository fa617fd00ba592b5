#pragma once
// What the batch-renderer descriptor needs of the renderers above it: the
// renderer installs this port; without it there are none.
#include <cstdint>

#include "core/QvnPort.h"

class CQvEBatchRender;

class IQvEBatchRenderPort
{
public:
    virtual ~IQvEBatchRenderPort() = default;

    // The last batch renderer of that name, else the default one.
    virtual CQvEBatchRender* Lookup(const char* /*name*/) { return nullptr; }
    virtual const char* Name(const CQvEBatchRender* /*renderer*/) { return ""; }
    // The batch renderers in list order: how many, and the name of one.
    virtual int Count() { return 0; }
    virtual const char* NameAt(int /*index*/) { return ""; }
};

inline IQvEBatchRenderPort& QvEBatchRenderPort() { return TQvnPort<IQvEBatchRenderPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetBatchRenderPort(IQvEBatchRenderPort* port) { TQvnPort<IQvEBatchRenderPort>::Set(port); }
