#include "competitions/base/QvnListaCompeticiones.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "competitions/base/QvnAmistosa.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "competitions/europe/QvnCopaEuropa.h"
#include "competitions/europe/QvnLigaEuropa.h"
#include "competitions/leagues/QvnLiga.h"
#include "competitions/leagues/QvnLigaES.h"
#include "competitions/leagues/QvnLigaInternacional.h"
#include "competitions/leagues/QvnLigasNacionales.h"
#include "competitions/supercups/QvnSupercopas.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnJObject.h"

namespace {
// Competitions are numbered 0 to 23 in saved games and the finances' slots.
constexpr int32_t kMaxIdCompeticion = 23;

const char* const kTiposListaCompeticiones[] = {"amistosa",     "liga",        "copa",        "copa2",
                                                "supercopa",    "copa_europa", "liga_europa", "supercopa_europa",
                                                "internacional"};
} // namespace

CQvnListaCompeticiones::~CQvnListaCompeticiones()
{
    Reset();
    for (auto& entry : m_mapCompeticiones)
        delete entry.second;
}

bool CQvnListaCompeticiones::AddCompeticion(CQvnCompeticion* competition)
{
    if (!competition)
        return false;
    if (!m_mapCompeticiones.emplace(competition->m_sNombre, competition).second)
    {
        TracePrintf("#!ERROR: Competición repetida [%s]", competition->m_sNombre.c_str());
        delete competition;
        return false;
    }
    return true;
}

void CQvnListaCompeticiones::CreateCompeticiones()
{
    AddCompeticion(new CQvnLigaES());
    AddCompeticion(new CQvnLigaFR());
    AddCompeticion(new CQvnLigaIT());
    AddCompeticion(new CQvnLigaUK());
    AddCompeticion(new CQvnLigaDE());
    AddCompeticion(new CQvnCopaES());
    AddCompeticion(new CQvnCopaFR());
    AddCompeticion(new CQvnCopa2FR());
    AddCompeticion(new CQvnCopaIT());
    AddCompeticion(new CQvnCopaUK());
    AddCompeticion(new CQvnCopa2UK());
    AddCompeticion(new CQvnCopaDE());
    AddCompeticion(new CQvnCopaEuropa());
    AddCompeticion(new CQvnLigaEuropa());
    AddCompeticion(new CQvnSupercopaDE());
    AddCompeticion(new CQvnSupercopaES());
    AddCompeticion(new CQvnSupercopaFR());
    AddCompeticion(new CQvnSupercopaIT());
    AddCompeticion(new CQvnSupercopaUK());
    AddCompeticion(new CQvnSupercopaEuropa());
    auto* international = new CQvnLigaInternacional();
    international->m_bAuxiliar = true;
    AddCompeticion(international);
    auto* friendlies = new CQvnAmistosa();
    if (AddCompeticion(friendlies))
        friendlies->m_iId = 0;
}

void CQvnListaCompeticiones::LoadConfigCompeticiones()
{
    CQvEProfileScope scope("CQvnListaCompeticiones::LoadConfigCompeticiones");
    for (auto& entry : m_mapCompeticiones)
    {
        CQvnCompeticion* competition = entry.second;
        competition->LoadConfig();
        if (competition->m_iId < 0 || competition->m_iId > kMaxIdCompeticion)
        {
            TracePrintf("#!ERROR: Competición [%s] con id fuera de rango [%d]", competition->m_sNombre.c_str(),
                        competition->m_iId);
            competition->m_iId = -1;
        }
    }
}

void CQvnListaCompeticiones::Reset()
{
    for (auto& entry : m_mapCompeticiones)
        entry.second->Reset();
}

void CQvnListaCompeticiones::InitTemporada(int32_t year)
{
    std::vector<CQvnCompeticion*> order;
    for (auto& entry : m_mapCompeticiones)
        order.push_back(entry.second);
    std::stable_sort(order.begin(), order.end(),
                     [](const CQvnCompeticion* a, const CQvnCompeticion* b) { return a->m_eTipo < b->m_eTipo; });
    for (CQvnCompeticion* competition : order)
        competition->InitTemporada(year);
}

bool CQvnListaCompeticiones::ProcesarDia(const CQvnDate& date)
{
    CQvEProfileScope scope("CQvnListaCompeticiones::ProcesarDia");
    bool queued = false;
    for (auto& entry : m_mapCompeticiones)
        queued = entry.second->ProcesarDia(date) || queued;
    return queued;
}

CQvnCompeticion* CQvnListaCompeticiones::GetCompeticion(const char* key) const
{
    CQvEProfileScope scope("GetCompeticion");
    auto it = m_mapCompeticiones.find(CQvEString(key ? key : ""));
    return it == m_mapCompeticiones.end() ? nullptr : it->second;
}

CQvnCompeticion* CQvnListaCompeticiones::GetCompeticion(int32_t id) const
{
    CQvEProfileScope scope("GetCompeticion");
    for (const auto& entry : m_mapCompeticiones)
        if (entry.second->m_iId == id)
            return entry.second;
    return nullptr;
}

CQvEString CQvnListaCompeticiones::GetCompeticionId(int32_t type, int32_t country)
{
    if (type < 0 || type >= QVN_TIPO_COMPETICION_NUM)
        return CQvEString();
    CQvEString key(kTiposListaCompeticiones[type]);
    if (type >= QVN_TIPO_COMPETICION_LIGA && type <= QVN_TIPO_COMPETICION_SUPERCOPA)
    {
        const CQvEString textKey = CQvEString::FromFormat("MAIN_IDENTIFICADOR_PAIS_%02d", country);
        std::string id = Translate(textKey.c_str());
        for (char& c : id)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        key += "_";
        key += id.c_str();
    }
    return key;
}

CQvnCompeticion* CQvnListaCompeticiones::GetCompeticion(int32_t type, int32_t country) const
{
    return GetCompeticion(GetCompeticionId(type, country).c_str());
}

CQvnLiga* CQvnListaCompeticiones::GetLiga(int32_t country) const
{
    return dynamic_cast<CQvnLiga*>(GetCompeticion(QVN_TIPO_COMPETICION_LIGA, country));
}

CQvnCopa* CQvnListaCompeticiones::GetCopa(int32_t country) const
{
    return dynamic_cast<CQvnCopa*>(GetCompeticion(QVN_TIPO_COMPETICION_COPA, country));
}

CQvnCopa* CQvnListaCompeticiones::GetCopa2(int32_t country) const
{
    return dynamic_cast<CQvnCopa*>(GetCompeticion(QVN_TIPO_COMPETICION_COPA2, country));
}

CQvnCompeticion* CQvnListaCompeticiones::GetSupercopa(int32_t country) const
{
    return GetCompeticion(QVN_TIPO_COMPETICION_SUPERCOPA, country);
}

CQvnCompeticion* CQvnListaCompeticiones::GetFirst()
{
    m_itCursor = m_mapCompeticiones.begin();
    return m_itCursor == m_mapCompeticiones.end() ? nullptr : m_itCursor->second;
}

CQvnCompeticion* CQvnListaCompeticiones::GetNext()
{
    if (m_itCursor == m_mapCompeticiones.end())
        return nullptr;
    ++m_itCursor;
    return m_itCursor == m_mapCompeticiones.end() ? nullptr : m_itCursor->second;
}

bool CQvnListaCompeticiones::NingunaEnCurso() const
{
    for (const auto& entry : m_mapCompeticiones)
        if (entry.second->m_bStarted && !entry.second->m_bFinished)
            return false;
    return true;
}

void CQvnListaCompeticiones::Save(CQvnJObject* node)
{
    for (auto& entry : m_mapCompeticiones)
        if (entry.second->m_iId >= 0)
            entry.second->Save(node->GetItem(entry.second->m_iId));
}

void CQvnListaCompeticiones::Load(CQvnJObject* node)
{
    for (auto& entry : m_mapCompeticiones)
        if (entry.second->m_iId >= 0)
            entry.second->Load(node->GetItem(entry.second->m_iId));
}
