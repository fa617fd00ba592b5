#include "reflection/QvEObjectDesc.h"

namespace {

// Never destroyed: objects that outlive the statics at exit still ask for
// their type records (an empty table once DestroyTypes ran).
TQvEDArray<CQvEObjectDesc*>& Types()
{
    static TQvEDArray<CQvEObjectDesc*>* types = new TQvEDArray<CQvEObjectDesc*>;
    return *types;
}

} // namespace

CQvEObjectDesc::CQvEObjectDesc() = default;

CQvEObjectDesc::~CQvEObjectDesc() = default;

int CQvEObjectDesc::GetTypeCount() { return static_cast<int>(Types().count); }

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
