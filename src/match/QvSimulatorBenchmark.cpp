#include "match/QvSimulatorBenchmark.h"

#include <cstdio>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "game/QvnGameFiles.h"
#include "game/QvnMain.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnRound.h"

const char* const CQvSimulatorBenchmark::kFileName = "SimulatorBenchmark";
uint32_t CQvSimulatorBenchmark::s_uMatchCounter = 0;

namespace {
using QvnCompSaved::As;
using QvnCompSaved::Find;

// The list keys and count keys of a team record, by EQvBenchmarkList, with
// the event kind each list holds.
struct SListKeys
{
    const char* list;
    const char* count;
    int32_t kind;
};
constexpr SListKeys kLists[E_LIST_COUNT] = {
    {"FaltaNormal", "NumFaltasNormales", E_SIM_EVENT_FALTA_NORMAL},
    {"TAmarilla", "NumTAmarillas", E_SIM_EVENT_TAMARILLA},
    {"TRoja", "NumTRojas", E_SIM_EVENT_TROJA},
    {"Lesion", "NumLesiones", E_SIM_EVENT_LESION},
    {"Expulsion", "NumExpulsiones", E_SIM_EVENT_EXPULSION},
    {"Gol", "NumGoles", E_SIM_EVENT_GOL},
    {"GolPenalti", "NumGolesPenalti", E_SIM_EVENT_GOL_PENALTI},
};
const char* const kTacticKeys[CQvSingleTeamData::kTactics] = {"EstiloJuego", "Entradas",    "Corners", "Marcaje",
                                                              "Presion",     "Pases",       "Tiro",    "Conduccion",
                                                              "Despejes",    "Finalizacion"};
const char* const kDateKeys[6] = {"sec", "min", "hour", "day", "month", "year"};

CQvEString RecordName(uint32_t index) { return CQvEString::FromFormat("Match%u\n", index); }

// One value cell of a record, written or read by the same walk: a plain key
// of an object, or item `m_iItem` of the key's array in a list.
class CRecordIO
{
public:
    CRecordIO(CQvnJObject* node, bool write, int32_t item = -1) : m_pNode(node), m_bWrite(write), m_iItem(item) {}

    void Int(const char* key, int32_t& v)
    {
        if (m_bWrite)
            Out(key)->SetInt(v);
        else
            v = As<int32_t>(In(key), v);
    }
    void UInt(const char* key, uint32_t& v)
    {
        if (m_bWrite)
            Out(key)->SetUInt(v);
        else
            v = As<uint32_t>(In(key), v);
    }
    // A count stored unsigned in a signed member.
    void UInt(const char* key, int32_t& v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        UInt(key, u);
        v = static_cast<int32_t>(u);
    }
    void Float(const char* key, float& v)
    {
        if (m_bWrite)
            Out(key)->SetFloat(v);
        else
            v = As<float>(In(key), v);
    }
    // Text; an empty one stored as a hashed text when asked.
    void Text(const char* key, CQvEString& v, bool emptyHashed = false)
    {
        if (m_bWrite)
        {
            CQvnJObject* node = Out(key);
            if (emptyHashed && v.IsEmpty())
                node->SetString("");
            else
                node->SetText(v.c_str());
        }
        else if (CQvnJObject* node = In(key))
            v = node->ToString();
    }

private:
    CQvnJObject* Out(const char* key)
    {
        if (m_iItem < 0)
            return m_pNode->AddChild(key);
        CQvnJObject* list = Find(m_pNode, key);
        return (list ? list : m_pNode->AddChild(key))->AddItem();
    }
    CQvnJObject* In(const char* key) const
    {
        CQvnJObject* node = Find(m_pNode, key);
        return m_iItem < 0 || !node ? node : node->FindChild(static_cast<uint32_t>(m_iItem));
    }

    CQvnJObject* m_pNode;
    bool m_bWrite;
    int32_t m_iItem;
};

// One table of keys for an event entry, in both directions.
void WalkEvent(CRecordIO& io, CQvSimMatchEvent& e)
{
    io.UInt("MinutoHace", e.m_iMinute);
    io.Text("JugadorHace", e.m_sDoerName);
    io.Int("DemarcacionHace", e.m_iDoerDemarcation);
    io.Int("RolHace", e.m_iDoerRole);
    io.Float("PRegateHace", e.m_fDoerDribbling);
    io.Float("PRRendimHace", e.m_fDoerPerformance);
    io.Int("MTPaseHace", e.m_iDoerPass);
    io.Int("MTPConducHace", e.m_iDoerDriving);
    io.Int("MTPTiroHace", e.m_iDoerShot);
    io.Text("JugadorRecibe", e.m_sReceiverName);
    io.Int("DemarcacionRecibe", e.m_iReceiverDemarcation);
    io.Int("RolRecibe", e.m_iReceiverRole);
    io.Float("PDefensaRecibe", e.m_fReceiverDefence);
    io.Float("PRRendimRecibe", e.m_fReceiverPerformance);
    io.Int("MTPaseRecibe", e.m_iReceiverPass);
    io.Int("MTPConducRecibe", e.m_iReceiverDriving);
    io.Int("MTPTiroRecibe", e.m_iReceiverShot);
}

void WalkPerfEvent(CRecordIO& io, CQvMatchPerfEvent& e)
{
    io.Int("EventReason", e.m_iReason);
    io.UInt("Minute", e.m_uMinute);
    io.Text("PlayerName", e.m_sPlayerName, true);
    io.Int("PlayerDem", e.m_iPlayerDemarcation);
    io.Int("PlayerRole", e.m_iPlayerRole);
    io.Float("PerfParam", e.m_fPerformance);
    io.Int("TMPassParam", e.m_iPass);
    io.Int("TMDrivingParam", e.m_iDriving);
    io.Int("TMShotParam", e.m_iShot);
    io.Float("LocalPerf", e.m_fLocalPerf);
    io.Float("LocalAdd", e.m_fLocalAdd);
    io.Float("VisitorPerf", e.m_fVisitorPerf);
    io.Float("VisitorAdd", e.m_fVisitorAdd);
    io.UInt("LocalForecastGoals", e.m_uLocalForecastGoals);
    io.UInt("VisitorForecastGoals", e.m_uVisitorForecastGoals);
}

// A list of entries, one array per key; on reading, its length is the
// number of items under its first key.
template <class T>
void WalkList(CQvnJObject* list, bool write, TQvEDArray<T>& entries, const char* firstKey, void (*walk)(CRecordIO&, T&))
{
    if (write)
    {
        for (T& e : entries)
        {
            CRecordIO item(list, true, 0);
            walk(item, e);
        }
        return;
    }
    const uint32_t n = QvnCompSaved::NumChildren(Find(list, firstKey));
    for (uint32_t i = 0; i < n; ++i)
    {
        T e;
        CRecordIO item(list, false, static_cast<int32_t>(i));
        walk(item, e);
        entries.Append(e);
    }
}

// The team record without its lists, which need a list walk of their own.
void WalkTeam(CQvnJObject* node, bool write, CQvSingleTeamData& t)
{
    CRecordIO io(node, write);
    io.Text("Nombre", t.m_sName);
    io.UInt("Posesion", t.m_iPossession);
    io.UInt("Ataque", t.m_iAttack);
    io.UInt("Defensa", t.m_iDefence);
    io.UInt("NumRobos", t.m_iSteals);
    io.UInt("NumFaltas", t.m_iFouls);
    io.UInt("NumPases", t.m_iPasses);
    io.UInt("NumEntradas", t.m_iTackles);
    io.UInt("NumTirosPuerta", t.m_iShots);
    io.UInt("NumParadas", t.m_iSaves);
    io.UInt("NumCorners", t.m_iCorners);
    for (int32_t l = 0; l < E_LIST_COUNT; ++l)
        io.UInt(kLists[l].count, t.m_aiEventCounts[l]);
    for (int32_t l = 0; l < E_LIST_COUNT; ++l)
    {
        CQvnJObject* list = write ? node->AddChild(kLists[l].list) : Find(node, kLists[l].list);
        WalkList(list, write, t.m_arrEventLists[l], "MinutoHace", &WalkEvent);
    }
    io.UInt("NumGolesPrevistos", t.m_iForecastGoals);
    CQvnJObject* tactics = write ? node->AddChild("ModTacticos") : Find(node, "ModTacticos");
    CRecordIO tio(tactics, write);
    for (int32_t k = 0; k < CQvSingleTeamData::kTactics; ++k)
        tio.Int(kTacticKeys[k], t.m_aiTactics[k]);
}

void WalkMatch(CQvnJObject* node, bool write, CQvSingleMatchData& m)
{
    CQvnJObject* date = write ? node->AddChild("date") : Find(node, "date");
    CRecordIO dio(date, write);
    // The file keeps the date from the year down.
    for (int32_t k = 5; k >= 0; --k)
        dio.Int(kDateKeys[k], m.m_aiDate[k]);
    CRecordIO io(node, write);
    io.Text("TeamsAndResult", m.m_sTeamsAndResult);
    CQvnJObject* perf = write ? node->AddChild("DiscreteEvent") : Find(node, "DiscreteEvent");
    WalkList(perf, write, m.m_arrPerfEvents, "EventReason", &WalkPerfEvent);
    WalkTeam(write ? node->AddChild("LocalTeam") : Find(node, "LocalTeam"), write, m.m_tLocal);
    WalkTeam(write ? node->AddChild("VisitorTeam") : Find(node, "VisitorTeam"), write, m.m_tVisitor);
}

int32_t DemarcationMask(const CQvnJugador* player)
{
    int32_t mask = 0;
    for (int32_t d : player->m_aDemarcaciones)
        mask |= d;
    return mask ? mask : 0x40000;
}

int32_t Percent(float part, float own, float other)
{
    if (!(own > 0.0f) || !(other > 0.0f))
        return 0;
    return Round(100.0f * part / (own + other));
}

// A side of the match as its team record.
CQvSingleTeamData MakeTeam(const SQvBenchmarkSide& side, const SQvBenchmarkSide& other)
{
    CQvSingleTeamData t;
    if (side.club)
        t.m_sName = side.club->m_sNombreLargo;
    for (int32_t k = 0; k < CQvSingleTeamData::kTactics; ++k)
        t.m_aiTactics[k] = side.tactics[k];
    t.m_iForecastGoals = static_cast<int32_t>(side.forecastGoals);
    const CQvnTeamStats* s = side.stats;
    if (!s)
        return t;
    const float own = s->GetPossessionTime();
    const float rival = other.stats ? other.stats->GetPossessionTime() : 0.0f;
    t.m_iPossession = Percent(own, own, rival);
    t.m_iAttack = Percent(s->GetAttackTime(), own, rival);
    t.m_iDefence = Percent(other.stats ? other.stats->GetAttackTime() : 0.0f, own, rival);
    t.m_iSteals = s->m_iSteals;
    t.m_iFouls = s->m_iFouls;
    t.m_iPasses = s->m_iPasses;
    t.m_iTackles = s->m_iTackles;
    t.m_iShots = s->GetShots();
    t.m_iSaves = s->m_iSaves;
    t.m_iCorners = s->m_iCorners;
    for (int32_t l = 0; l < E_LIST_COUNT; ++l)
    {
        for (const CQvSimMatchEvent& e : s->m_arrEvents)
        {
            if (e.m_iKind != kLists[l].kind)
                continue;
            // The file keeps the club players' own demarcations and roles.
            CQvSimMatchEvent out = e;
            if (e.m_pDoer)
            {
                out.m_iDoerDemarcation = DemarcationMask(e.m_pDoer);
                out.m_iDoerRole = e.m_pDoer->m_iRol;
            }
            if (e.m_pReceiver)
            {
                out.m_iReceiverDemarcation = DemarcationMask(e.m_pReceiver);
                out.m_iReceiverRole = e.m_pReceiver->m_iRol;
            }
            t.m_arrEventLists[l].Append(out);
        }
        t.m_aiEventCounts[l] = static_cast<int32_t>(t.m_arrEventLists[l].count);
    }
    return t;
}

// A file that exists but cannot be read is kept beside the new one; false
// when it could not be kept (it is then left alone).
bool KeepAside(const char* path)
{
    const CQvEString aside = CQvEString::FromFormat("%s.bad", path);
    FILE* in = QvnOpenRead(path);
    CQvnSafeFile out;
    bool ok = in && out.Open(aside.c_str());
    char buffer[65536];
    while (ok)
    {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0)
            break;
        ok = out.Write(buffer, n);
    }
    if (in)
        std::fclose(in);
    ok = ok && out.Commit();
    LogPrintf(ok ? "#¡[CQvSimulatorBenchmark] '%s' no se puede leer: se guarda como '%s' y se empieza otro\n"
                 : "#¡[CQvSimulatorBenchmark] '%s' no se puede leer ni guardar como '%s': no se toca\n",
              path, aside.c_str());
    return ok;
}
} // namespace

bool CQvSimulatorBenchmark::RecordMatch(const SQvBenchmarkMatch& match)
{
    CQvSingleMatchData m;
    m.m_tLocal = MakeTeam(match.sides[0], match.sides[1]);
    m.m_tVisitor = MakeTeam(match.sides[1], match.sides[0]);
    m.m_aiDate[0] = match.time.tm_sec;
    m.m_aiDate[1] = match.time.tm_min;
    m.m_aiDate[2] = match.time.tm_hour;
    m.m_aiDate[3] = match.time.tm_mday;
    m.m_aiDate[4] = match.time.tm_mon + 1;
    m.m_aiDate[5] = match.time.tm_year + 1900;
    m.m_sTeamsAndResult = CQvEString::FromFormat("%s - %s (%d-%d)", m.m_tLocal.m_sName.c_str(),
                                                 m.m_tVisitor.m_sName.c_str(), match.goals[0], match.goals[1]);
    for (const CQvMatchPerfEvent& e : match.perfEvents)
        m.m_arrPerfEvents.Append(e);

    CQvnJParam root;
    if (QvnFileExists(kFileName) && !CQvnJObjectSerializer::Load(root, kFileName))
    {
        if (!KeepAside(kFileName))
            return false;
        root.Reset();
    }
    // Records of earlier runs stay reachable: numbering goes on after them.
    uint32_t index = s_uMatchCounter > root.GetNumChildren() ? s_uMatchCounter : root.GetNumChildren();
    while (root.HasChild(RecordName(index).c_str()))
        ++index;
    WalkMatch(root.AddChild(RecordName(index).c_str()), true, m);

    CQvnSafeFile file;
    if (!file.Open(kFileName) || !file.Dump(root) || !file.Commit())
    {
        LogPrintf("#¡[CQvSimulatorBenchmark] No se puede escribir '%s'\n", kFileName);
        return false;
    }
    s_uMatchCounter = index + 1;
    return true;
}

bool CQvSimulatorBenchmark::Load()
{
    m_lstMatches.clear();
    CQvnJParam root;
    if (!CQvnJObjectSerializer::Load(root, kFileName))
    {
        LogPrintf("#¡[CQvSimulatorBenchmark] '%s' no se puede leer\n", kFileName);
        return false;
    }
    const uint32_t n = root.GetNumChildren();
    m_lstMatches.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvSingleMatchData m;
        WalkMatch(Find(&root, RecordName(i).c_str()), false, m);
        m_lstMatches.push_back(std::move(m));
    }
    return true;
}

bool CQvSimulatorBenchmark::GatherMatch(SQvBenchmarkMatch& match)
{
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!fixture || !camp)
        return false;
    const CQvnEquipo* clubs[2] = {fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()};
    for (int32_t s = 0; s < 2; ++s)
    {
        SQvBenchmarkSide& side = match.sides[s];
        side.club = clubs[s];
        for (CQvSoccerTeam* team : camp->m_pTeams)
            if (team && team->m_pEquipo == clubs[s])
            {
                side.stats = team->m_pStats;
                // The play style, then tackling, corners, marking, pressing, passing, shooting, driving,
                // clearances and finishing.
                side.tactics[0] = team->m_iEstilo;
                for (int32_t i = 1; i < CQvSingleTeamData::kTactics; ++i)
                    side.tactics[i] = team->m_tTacticMod.Get(i - 1);
            }
        // Each side's own goals of the period simulation over the periods.
        side.forecastGoals = static_cast<uint32_t>(fixture->GetGoleadores(s == 0).size());
    }
    if (CQvScoreBoard* board = g_pQvnSimMain->m_pScoreBoard)
    {
        match.goals[0] = board->m_aiScore[0];
        match.goals[1] = board->m_aiScore[1];
    }
    // The balance's own runs name no club player: the player fields keep their defaults.
    const TQvEDArray<SQvBalanceRecord>& log = camp->GetBalanceLog();
    for (uint32_t i = 0; i < log.count; ++i)
    {
        const SQvBalanceRecord& r = log[i];
        CQvMatchPerfEvent e;
        e.m_iReason = r.m_iEventReason;
        e.m_uMinute = static_cast<uint32_t>(r.m_iMinute);
        e.m_fLocalPerf = r.m_fLocalPerf;
        e.m_fLocalAdd = r.m_fLocalAdd;
        e.m_fVisitorPerf = r.m_fVisitorPerf;
        e.m_fVisitorAdd = r.m_fVisitorAdd;
        e.m_uLocalForecastGoals = static_cast<uint32_t>(r.m_iLocalForecastGoals);
        e.m_uVisitorForecastGoals = static_cast<uint32_t>(r.m_iVisitorForecastGoals);
        match.perfEvents.push_back(e);
    }
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        match.time = *local;
    return true;
}

bool CQvSimulatorBenchmark::RecordMatch()
{
    SQvBenchmarkMatch match;
    if (!GatherMatch(match))
    {
        LogPrintf("#¡[CQvSimulatorBenchmark] No hay partido que guardar\n");
        return false;
    }
    return RecordMatch(match);
}

bool CQvSimulatorBenchmark::RunTestCondition(CQvSimulatorBenchmark& benchmark)
{
    benchmark.RecordMatch();
    CQvSimulatorBenchmark readBack;
    readBack.Load();
    return true;
}
