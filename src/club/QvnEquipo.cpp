#include "club/QvnEquipo.h"

CQvnEquipo::CQvnEquipo(int32_t id) : m_iId(id), m_tTactica(this), m_tEntrenamientoColectivo(this)
{
    for (auto& lista : m_aLanzadores)
        lista.SetCountZeroed(kNumLanzadores, true);
}

CQvnEquipo::~CQvnEquipo() = default;
