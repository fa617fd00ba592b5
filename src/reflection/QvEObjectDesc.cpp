#include "reflection/QvEObjectDesc.h"

namespace {

TQvEDArray<CQvEObjectDesc*>& Types()
{
    static TQvEDArray<CQvEObjectDesc*> types;
    return types;
}

} // namespace

CQvEObjectDesc::CQvEObjectDesc() = default;

CQvEObjectDesc::~CQvEObjectDesc() = default;

int CQvEObjectDesc::GetTypeCount()
{
    return static_cast<int>(Types().count);
}

CQvEObjectDesc* CQvEObjectDesc::GetType(int index)
{
    if (index < 0 || index >= GetTypeCount())
        return nullptr;
    return Types()[static_cast<uint32_t>(index)];
}

int CQvEObjectDesc::AppendType(CQvEObjectDesc* desc)
{
    Types().Append(desc);
    return GetTypeCount() - 1;
}

void CQvEObjectDesc::DestroyTypes()
{
    TQvEDArray<CQvEObjectDesc*>& types = Types();
    for (uint32_t i = types.count; i > 0; --i)
        delete types[i - 1];
    types.SetCount(0);
}
