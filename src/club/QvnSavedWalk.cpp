#include "club/QvnSavedWalk.h"

#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"

void CQvnSavedWriter::Footballers(CQvnJObject* n, const char* key, const TQvEDArray<CQvnJugador*>& list,
                                  bool stopAtEmpty, uint32_t /*max*/)
{
    CQvnJObject* ids = At(n, key);
    ids->Reset();
    for (const CQvnJugador* j : list)
    {
        if (!j)
        {
            if (stopAtEmpty)
                break;
            continue;
        }
        ids->AddItem()->SetUInt(j->m_uId);
    }
}

void CQvnSavedReader::Footballers(CQvnJObject* n, const char* key, TQvEDArray<CQvnJugador*>& list, bool /*stopAtEmpty*/,
                                  uint32_t max)
{
    list.SetCount(0);
    CQvnJObject* ids = At(n, key);
    for (uint32_t i = 0; i < QvnCompSaved::NumChildren(ids) && i < max; ++i)
        if (CQvnJugador* j = QvnWorldPort().GetJugador(QvnCompSaved::As<uint32_t>(ids->GetChildAt(i))))
            list.Append(j);
}
