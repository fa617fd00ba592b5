#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ClubTestWorld.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/offers/QvnOfertaTextos.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioOferta{70, 70, 70, 70, 70};

// Records what the market asks of the game core: messages, valuations,
// managers' statistics.
struct COfertasHost : CTestClubHost
{
    struct SMensaje
    {
        CQvnUser* user;
        int32_t id;
        uint32_t jugador;
        std::map<std::string, std::string> params;
    };

    CTestClubHost* m_pBase = nullptr;
    std::vector<CQvnUser*> m_vUsuarios;
    std::map<CQvnUser*, CQvnEquipo*> m_mapEquipoDe;
    CQvnUser* m_pActual = nullptr;
    std::vector<SMensaje> m_vMensajes;
    std::vector<std::pair<CQvnUser*, E_VALORACION_OFERTA>> m_vValoraciones;
    std::map<std::string, int32_t> m_mapStats;
    int32_t m_iDificultad = 0;
    bool m_bLiga = true;
    uint32_t m_uSemana = 0;
    uint32_t m_uTotalSemanas = 0;

    CQvnJugador* GetJugador(uint32_t id) override { return m_pBase->GetJugador(id); }
    CQvnEquipo* GetEquipo(int32_t id) override { return m_pBase->GetEquipo(id); }
    CQvnDate GetFechaActual() override { return m_pBase->m_tFecha; }
    int32_t GetTemporadaActual() override { return m_pBase->m_iTemporada; }
    int32_t GetNumUsuarios() override { return static_cast<int32_t>(m_vUsuarios.size()); }
    CQvnUser* GetUsuario(int32_t i) override { return m_vUsuarios[static_cast<size_t>(i)]; }
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser* u) override { return m_mapEquipoDe[u]; }
    CQvnUser* GetUsuarioActual() override { return m_pActual; }
    int32_t GetDificultad() override { return m_iDificultad; }
    bool JuegaLigaPais(CQvnEquipo*) override { return m_bLiga; }
    uint32_t GetSemanaActual() override { return m_uSemana; }
    uint32_t GetTotalSemanas() override { return m_uTotalSemanas; }
    CQvEString GetNombrePosicionLargo(int32_t pos) override { return CQvEString::FromFormat("POS%d", pos); }
    void AddMensajeJugador(CQvnUser* user, int32_t id, CQvnJugador* j,
                           const TQvEDArray<SQvnParametroMensaje>& extra) override
    {
        SMensaje m{user, id, j ? j->m_uId : 0, {}};
        for (const SQvnParametroMensaje& p : extra)
            m.params[p.clave] = p.valor.c_str();
        m_vMensajes.push_back(m);
    }
    void ModificarValoracionUsuario(CQvnUser* user, E_VALORACION_OFERTA cambio) override
    {
        m_vValoraciones.emplace_back(user, cambio);
    }
    void SetEstadisticaUsuario(CQvnUser*, const char* clave, int32_t valor) override { m_mapStats[clave] = valor; }

    std::vector<int32_t> Mensajes(CQvnUser* user) const
    {
        std::vector<int32_t> ids;
        for (const SMensaje& m : m_vMensajes)
            if (m.user == user)
                ids.push_back(m.id);
        return ids;
    }
};

const char* const kTextos[][2] = {
    {"CURRENCY_THOUSAND_SEP", "."},
    {"CURRENCY_SYMBOL", "$"},
    {"OFERTA_EVENT_INIT", "init %d %s %s"},
    {"OFERTA_EVENT_INIT_PLURAL", "initp %d %s %s"},
    {"OFERTA_EVENT_INIT_EQ", "fee %s"},
    {"OFERTA_EVENT_INIT_EQ_INTERCAMBIO_2_MONEY", "x2 %s %s %s %s"},
    {"OFERTA_EVENT_EQ_ACEPTA", "eq acepta"},
    {"OFERTA_EVENT_EQ_RECHAZA", "eq rechaza %s"},
    {"OFERTA_EVENT_EQ_MEJORABLE", "eq mejorable"},
    {"OFERTA_EVENT_JUG_ACEPTA", "jug acepta %s"},
    {"OFERTA_EVENT_JUG_RECHAZA_RET", "ret %s"},
    {"OFERTA_EVENT_JUG_RECHAZA_EQ", "jug rechaza %s"},
    {"OFERTA_EVENT_JUG_RECHAZA_CL", "jug clausula %s"},
    {"OFERTA_EVENT_JUG_RECHAZA_OT", "otra mejor %s"},
    {"OFERTA_EVENT_ENVIADA_EQ", "enviada eq"},
    {"OFERTA_EVENT_CESION_INIT", "cesion %s"},
    {"OFERTA_EVENT_CESION_WAIT", "espera %s %d"},
    {"OFERTA_EVENT_EQ_RECHAZA_CESION", "cesion rechazada"},
    {"OFERTA_ESTADO_ACEPTADA", "aceptada"},
    {"OFERTA_EVENT_ANA_CONV", "conv %s"},
    {"OFERTA_EVENT_ANA_MAS_INFO", "mas info %s"},
    {"OFERTA_EVENT_ANA_ECONOMICO", "eco %s %d %s %s"},
    {"OFERTA_EVENT_RECHAZADA_OTRA", "otra %s"},
    {"OFERTA_ESTADO_ENVIANDO", "enviando"},
    {"OFERTA_ESTADO_ACEPTADA_EQ", "aceptada eq"},
    {"OFERTA_EVENT_JUG_MEJORABLE_FICHA", "mejorable ficha %s"},
    {"OFERTA_EVENT_JUG_MEJORABLE_CLAUSULA", "mejorable clausula %s"},
};

struct CDirector : CQvnEmpleado
{
    CDirector() : CQvnEmpleado(E_DIRECTOR_DEPORTIVO) {}
};

// History events, and the payments of the club changes, as the scripts' log
// receives them.
const char kPagos[] = R"(
PAGOS = {}
local L = getmetatable(EventLog())
function L:AddTeamEvent(name, team, t)
    self.events[#self.events + 1] = name
    if name == "SetEquipo" then
        PAGOS[#PAGOS + 1] = t and t.payment or -1
    end
end
)";
} // namespace

class QvnOfertaOfertasTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(kPagos), "");
        for (const auto& t : kTextos)
            CQvETranslateTable::Get().Insert(t[0], t[1]);
        m_tOfertas.m_pBase = &m_tClub;
        QvnInstallClubPorts(&m_tOfertas);
        m_pLibre = std::make_unique<CQvnEquipo>(0);
        m_tClub.m_pLibre = m_pLibre.get();
    }

    void TearDown() override
    {
        for (auto& [id, j] : m_tClub.m_mapJugadores)
            j->RemoveOfertas(true);
        m_pLibre.reset();
        ClubWorld::TearDown();
    }

    // A club of eleven with a seller's quality; each has a contract.
    CQvnEquipo* Club(int32_t id, const char* nombre)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioOferta, id);
        e->m_sNombreLargo = nombre;
        e->m_sCiudad = nombre;
        for (CQvnJugador* j : e->m_arrJugadores)
        {
            j->m_iFicha = 500000;
            j->m_iRescision = 20000000;
            j->m_iIncorporacion = 2011;
            j->m_iFin = 2015;
        }
        return e;
    }

    CQvnUser* Humano(CQvnEquipo* e, double presupuesto = 50.0)
    {
        CQvnUser* u = reinterpret_cast<CQvnUser*>(&m_aUsuarios[m_tOfertas.m_vUsuarios.size()]);
        e->SetUser(u);
        e->m_dPresupuestoInicial = presupuesto;
        e->SetUserManaged();
        m_tOfertas.m_vUsuarios.push_back(u);
        m_tOfertas.m_mapEquipoDe[u] = e;
        return u;
    }

    // A new offer of a club, linked to the footballer.
    CQvnOferta* Oferta(CQvnEquipo* comprador, CQvnJugador* j, int64_t fee, int64_t ficha, int32_t anyos = 3)
    {
        auto* o = new CQvnOferta;
        o->m_uEquipo = static_cast<uint32_t>(comprador->m_iId);
        o->m_iCantEquipo = fee;
        o->m_iFicha = ficha;
        o->m_iRescision = j->GetClausulaEsperada(comprador);
        o->m_iYears = anyos;
        j->AddOferta(o, false);
        return o;
    }

    static std::vector<std::string> Textos(const CQvnOferta& o)
    {
        std::vector<std::string> t;
        for (const CQvnOferta::SEvent& e : o.m_arrEvents)
            t.push_back(e.text.c_str());
        return t;
    }

    std::string Pagos() { return m_tHost.Eval("table.concat(PAGOS, ',')"); }

    // The manager is the current one, with a good national sporting director.
    void CurrentWithDirector(CQvnUser* user, CDirector& director)
    {
        m_tOfertas.m_pActual = user;
        director.Datos().calidad = 0.9f;
        director.SetSubtipo(E_TIPO_DIRECTOR_DEPORTIVO_NACIONAL);
        m_tOfertas.m_apEmpleados[3] = &director;
    }

    COfertasHost m_tOfertas;
    std::unique_ptr<CQvnEquipo> m_pLibre;
    char m_aUsuarios[8] = {};
};

TEST_F(QvnOfertaOfertasTest, MoneyTextsGroupThousands)
{
    const std::pair<int64_t, const char*> casos[] = {
        {-1500, "-1.500$"}, {1000000, "1.000.000$"}, {999, "999$"}, {0, "0$"}, {2000000005, "2.000.000.005$"},
    };
    for (const auto& [cantidad, texto] : casos)
        EXPECT_STREQ(CQvnOferta::FormatDinero(cantidad).c_str(), texto) << cantidad;
}

TEST_F(QvnOfertaOfertasTest, NewOfferAndAnalysisTexts)
{
    CQvnOferta o;
    EXPECT_EQ(o.m_iYears, 1);
    EXPECT_TRUE(o.m_bInmediata);
    EXPECT_EQ(o.m_iState, 0);
    EXPECT_EQ(o.m_arrEvents.count, 0u);
    EXPECT_STREQ(o.GetTextoEstadoEquipo().c_str(), "enviando");
    EXPECT_STREQ(o.GetTextoEstadoJugador().c_str(), "");
    o.m_iState = CQvnOferta::STATE_ACEPTADA;
    EXPECT_STREQ(o.GetTextoEstadoEquipo().c_str(), "aceptada eq");
    o.m_bAnalisis = true;
    for (int32_t s : {0, 1, 7, 8, 10})
    {
        o.m_iState = s;
        EXPECT_STREQ(o.GetTextoEstadoEquipo().c_str(), "") << s;
        EXPECT_STREQ(o.GetTextoEstadoJugador().c_str(), "") << s;
    }
}

// A text table entry is filled in order and never used as a format.
TEST_F(QvnOfertaOfertasTest, TextPlaceholdersAreFilledNotFormatted)
{
    CQvETranslateTable::Get().Insert("OFERTA_TEST_HOSTIL", "%s %n %d%% %s %s");
    EXPECT_STREQ(QvnTextoOferta("OFERTA_TEST_HOSTIL", {"a", "b"}).c_str(), "a %n b%  ");
}

TEST_F(QvnOfertaOfertasTest, SavedOfferComesBackWhole)
{
    CQvnOferta o;
    o.m_uEquipo = 7;
    o.m_uJugador = 1234;
    o.m_bRenovacion = false;
    o.m_bCesion = true;
    o.m_iCantEquipo = 5000000000LL;
    o.m_arrJugadores.Append(11);
    o.m_arrJugadores.Append(12);
    o.m_iAceptadaEq = 4200000;
    o.m_iFicha = 900000;
    o.m_iRescision = 30000000;
    o.m_iYears = 4;
    o.m_bInmediata = false;
    o.m_iState = 6;
    o.m_iWeeks = 2;
    for (int k = 0; k < 5; ++k)
    {
        m_tClub.m_tFecha = CQvnDate(1 + k, 10, 2012);
        o.AddEvent(CQvEString::FromFormat("evento %d", k));
    }
    CQvnJObject nodo("oferta");
    o.Serialize(&nodo);
    CQvnOferta r;
    r.Deserialize(&nodo);
    EXPECT_EQ(r.m_uEquipo, 7u);
    EXPECT_EQ(r.m_uJugador, 1234u);
    EXPECT_TRUE(r.m_bCesion);
    EXPECT_FALSE(r.m_bAnalisis);
    EXPECT_EQ(r.m_iCantEquipo, 5000000000LL);
    ASSERT_EQ(r.m_arrJugadores.count, 2u);
    EXPECT_EQ(r.m_arrJugadores[1], 12u);
    EXPECT_EQ(r.m_iAceptadaEq, 4200000);
    EXPECT_EQ(r.m_iFicha, 900000);
    EXPECT_EQ(r.m_iRescision, 30000000);
    EXPECT_EQ(r.m_iYears, 4);
    EXPECT_FALSE(r.m_bInmediata);
    EXPECT_EQ(r.m_iState, 6);
    EXPECT_EQ(r.m_iWeeks, 2);
    ASSERT_EQ(r.m_arrEvents.count, 5u);
    EXPECT_STREQ(r.m_arrEvents[4].text.c_str(), "evento 4");
    EXPECT_TRUE(r.m_arrEvents[4].date == CQvnDate(5, 10, 2012));
    // Keys in the saved order, with their types.
    const char* claves[] = {"equipo",    "jugador",   "renovacion", "cant_equipo", "ficha",
                            "rescision", "years",     "inmediata",  "analisis",    "state",
                            "weeks",     "jugadores", "cesion",     "aceptada_eq", "events"};
    const uint32_t tipos[] = {10, 10, 4, 11, 11, 11, 9, 4, 4, 9, 9, 1, 4, 11, 1};
    ASSERT_EQ(nodo.GetNumChildren(), 15u);
    for (uint32_t k = 0; k < 15; ++k)
    {
        EXPECT_EQ(nodo.GetChildAt(k)->GetKey(), CQvnJObject::HashKey(claves[k])) << claves[k];
        EXPECT_EQ(nodo.GetChildAt(k)->GetType(), tipos[k]) << claves[k];
    }
    CQvnJObject* ev = nodo.GetChild("events")->GetItem(0);
    EXPECT_EQ(ev->GetChild("text")->GetType(), 16u);
    EXPECT_EQ(ev->GetChild("date")->GetType(), 15u);

    // A damaged event: a text node for the text, a number for the date.
    CQvnJObject roto("oferta");
    CQvnJObject* item = roto.GetChild("events")->AddItem();
    item->GetChild("text")->SetText("plano");
    item->GetChild("date")->SetUInt(5);
    CQvnOferta d;
    d.Deserialize(&roto);
    ASSERT_EQ(d.m_arrEvents.count, 1u);
    EXPECT_STREQ(d.m_arrEvents[0].text.c_str(), "plano");
    EXPECT_TRUE(d.m_arrEvents[0].date == CQvnDate());
    EXPECT_EQ(d.m_iYears, 1);
    EXPECT_TRUE(d.m_bInmediata);
}

TEST_F(QvnOfertaOfertasTest, AgeAndYearsFactorBlendsTheCorners)
{
    const struct
    {
        float edad;
        int32_t anyos;
        float factor;
    } casos[] = {{17, 1, 1.5f}, {17, 5, 0.5f}, {36, 1, 0.75f}, {36, 5, 1.42f}, {26.5f, 3, 1.0425f}};
    for (const auto& c : casos)
        EXPECT_NEAR(CQvnOferta::FactorEdadAnyos(c.edad, c.anyos), c.factor, 1e-5f) << c.edad << " " << c.anyos;
}

TEST_F(QvnOfertaOfertasTest, SellingClubJudgesTheDealByValue)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[5];
    const int64_t v = j->GetCotizacion(a);
    ASSERT_GT(v, 0);
    j->m_iRescision = 0;
    CQvnOferta o;
    o.m_uEquipo = 2;
    o.m_uJugador = j->m_uId;
    const struct
    {
        int64_t fee;
        float score;
    } casos[] = {{v, 1.0f}, {v * 95 / 100 + 1, 1.0f}, {v * 85 / 100 + 1, 0.85f}, {v * 84 / 100, 0.0f}};
    for (const auto& c : casos)
    {
        o.m_iCantEquipo = c.fee;
        EXPECT_EQ(o.EvaluarEquipo(j), c.score) << c.fee;
    }
    // A fee at a positive release clause is taken at once, whatever the value.
    j->m_iRescision = v / 10;
    o.m_iCantEquipo = v / 10;
    EXPECT_EQ(o.EvaluarEquipo(j), 1.0f);
    // His own club, and a free agent, are always willing.
    o.m_iCantEquipo = 0;
    o.m_uEquipo = 1;
    EXPECT_EQ(o.EvaluarEquipo(j), 1.0f);
    (void)b;
}

// Two managed clubs: the seller's manager accepts, the footballer accepts
// the next week, the deal is booked and carried out once.
TEST_F(QvnOfertaOfertasTest, TransferBetweenManagedClubsEndToEnd)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnUser* ua = Humano(a);
    CQvnUser* ub = Humano(b);
    CQvnJugador* j = a->m_arrJugadores[6];
    const int64_t cajaA = a->GetFinanzas()->GetDineroCaja();
    const int64_t cajaB = b->GetFinanzas()->GetDineroCaja();
    const int64_t ficha = 8 * j->GetFichaEsperada(b);
    CQvnOferta* o = Oferta(b, j, 3000000, ficha);
    o->Enviar(true);
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_EQUIPO);
    EXPECT_EQ(o->m_iWeeks, 4);
    EXPECT_EQ(m_tOfertas.Mensajes(ua), std::vector<int32_t>{1035});
    EXPECT_EQ(a->GetOfertaJugador(j, false), nullptr);
    EXPECT_EQ(b->GetOfertaJugador(j, false), o);
    // Both clubs human: the offer waits for the seller's answer.
    for (int w = 0; w < 6; ++w)
        j->ProcesarOfertasSemana();
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_EQUIPO);
    o->ResponderEquipo(true);
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);
    EXPECT_EQ(o->m_iAceptadaEq, 3000000);
    for (int w = 0; w < 3 && j->m_iEquipo == 1; ++w)
        j->ProcesarOfertasSemana();
    EXPECT_EQ(j->m_iEquipo, 2);
    EXPECT_TRUE(b->ContieneJugador(j));
    EXPECT_FALSE(a->ContieneJugador(j));
    EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(b->m_arrOfertas.count, 0u);
    EXPECT_EQ(j->m_iFin, 2012 + 3);
    EXPECT_EQ(j->m_iIncorporacion, 2012);
    EXPECT_EQ(j->m_iFicha, ficha);
    EXPECT_EQ(a->GetFinanzas()->GetDineroCaja(), cajaA + 3000000);
    EXPECT_EQ(b->GetFinanzas()->GetDineroCaja(), cajaB - 3000000);
    EXPECT_EQ(Pagos(), "3000000");
    // Seller told of the acceptance, buyer of the club's answer then his.
    const std::vector<int32_t> va = m_tOfertas.Mensajes(ua);
    EXPECT_EQ(va.back(), 1025);
    const std::vector<int32_t> vb = m_tOfertas.Mensajes(ub);
    EXPECT_EQ(vb.back(), 1038);
    // Later weeks change nothing more.
    for (int w = 0; w < 4; ++w)
        j->ProcesarOfertasSemana();
    EXPECT_EQ(a->GetFinanzas()->GetDineroCaja(), cajaA + 3000000);
    EXPECT_EQ(b->GetFinanzas()->GetDineroCaja(), cajaB - 3000000);
    EXPECT_EQ(Pagos(), "3000000");
    size_t ventas = 0, compras = 0;
    for (auto& [u, c] : m_tOfertas.m_vValoraciones)
    {
        ventas += u == ua && c == E_VALORACION_VENTA;
        compras += u == ub && c == E_VALORACION_FICHAJE;
    }
    EXPECT_EQ(ventas, 1u);
    EXPECT_EQ(compras, 1u);
}

// A computer club answers by value; closed offers of a computer buyer go.
TEST_F(QvnOfertaOfertasTest, ComputerClubAnswersByValue)
{
    const struct
    {
        int pct;
        int32_t estado;
        const char* evento;
    } casos[] = {{100, CQvnOferta::STATE_EVAL_JUGADOR, "eq acepta"},
                 {86, CQvnOferta::STATE_RECHAZA_EQUIPO, "eq mejorable"},
                 {50, CQvnOferta::STATE_RECHAZA_EQUIPO, "eq rechaza "}};
    int32_t id = 10;
    for (const auto& c : casos)
    {
        CQvnEquipo* a = Club(id++, "A");
        CQvnEquipo* b = Club(id++, "B");
        CQvnUser* ub = Humano(b);
        CQvnJugador* j = a->m_arrJugadores[7];
        j->m_iRescision = 1000000000000LL;
        const int64_t fee = j->GetCotizacion(a) * c.pct / 100;
        CQvnOferta* o = Oferta(b, j, fee, j->m_iFicha);
        o->Enviar(true);
        for (int w = 0; w < 4; ++w)
            o->ProcesarSemana();
        EXPECT_EQ(o->m_iState, c.estado) << c.pct;
        EXPECT_EQ(Textos(*o).back(), std::string(c.evento) + (c.pct == 50 ? j->m_sNombreL.c_str() : "")) << c.pct;
        EXPECT_EQ(m_tOfertas.Mensajes(ub).back(), c.estado == CQvnOferta::STATE_EVAL_JUGADOR ? 1190 : 1037);
    }
    // The same refusal for a computer buyer: the footballer drops the offer.
    CQvnEquipo* a = Club(30, "A");
    CQvnEquipo* b = Club(31, "B");
    CQvnJugador* j = a->m_arrJugadores[7];
    Oferta(b, j, 1, j->m_iFicha)->Enviar(true);
    for (int w = 0; w < 4; ++w)
        j->ProcesarOfertasSemana();
    EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(b->m_arrOfertas.count, 0u);
}

TEST_F(QvnOfertaOfertasTest, FootballerOf36AlwaysRefuses)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    Humano(b);
    CQvnJugador* j = a->m_arrJugadores[8];
    j->m_tFechaNac = CQvnDate(1, 1, 1976);
    CQvnOferta* o = Oferta(b, j, j->m_iRescision, 50 * j->GetFichaEsperada(b));
    o->Enviar(true);
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);
    for (int w = 0; w < 3 && !o->IsCerrada(); ++w)
        o->ProcesarSemana();
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_RECHAZA_JUGADOR);
    const std::vector<std::string> t = Textos(*o);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "ret " + std::string(j->m_sNombreL.c_str()));
    EXPECT_EQ(t.back(), "jug rechaza " + std::string(j->m_sNombreL.c_str()));
}

// Of two acceptable offers the better one wins; the other is refused for it.
TEST_F(QvnOfertaOfertasTest, BetterOfferWins)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnEquipo* c = Club(3, "C");
    Humano(b);
    CQvnUser* uc = Humano(c);
    CQvnJugador* j = a->m_arrJugadores[9];
    CQvnOferta* buena = Oferta(b, j, j->m_iRescision, 20 * j->GetFichaEsperada(b));
    CQvnOferta* menor = Oferta(c, j, j->m_iRescision, 10 * j->GetFichaEsperada(c));
    buena->Enviar(true);
    menor->Enviar(true);
    ASSERT_GT(buena->EvaluarJugador(j), menor->EvaluarJugador(j));
    ASSERT_GE(menor->EvaluarJugador(j), 1.0f);
    buena->m_iWeeks = menor->m_iWeeks = 1;
    menor->ProcesarSemana();
    buena->ProcesarSemana();
    EXPECT_EQ(menor->m_iState, CQvnOferta::STATE_RECHAZA_JUGADOR);
    EXPECT_EQ(Textos(*menor).back(), "otra mejor " + std::string(j->m_sNombreL.c_str()));
    EXPECT_EQ(buena->m_iState, CQvnOferta::STATE_ACEPTADA);
    // The other bidder's manager hears that he signed elsewhere.
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().user, uc);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().id, 1136);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().params["TEAM"], "B");
}

// The search for better terms ends even when no terms can satisfy him: a
// clause far above what he accepts pins his score to 0.
TEST_F(QvnOfertaOfertasTest, ImprovementSearchAlwaysEnds)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    Humano(b);
    CQvnJugador* j = a->m_arrJugadores[4];
    CQvnOferta* o = Oferta(b, j, 0, j->m_iFicha);
    o->m_iRescision = 10 * j->GetClausulaEsperada(b) + 10000000;
    ASSERT_EQ(o->EvaluarJugador(j), 0.0f);
    o->SugerirMejora();
    EXPECT_EQ(Textos(*o).back(), "mejorable ficha " + std::string(j->m_sNombreL.c_str()));
}

TEST_F(QvnOfertaOfertasTest, LoanWaitsForLeagueMatches)
{
    const struct
    {
        int32_t partidos;
        int32_t diasLesionado;
        int32_t semanas;
        bool evento;
    } casos[] = {{6, 0, 4, true}, {9, 0, 1, false}, {12, 35, 1, false}};
    int32_t id = 40;
    for (const auto& c : casos)
    {
        CQvnEquipo* a = Club(id++, "A");
        CQvnEquipo* b = Club(id++, "B");
        a->m_iPartidosJugados = c.partidos;
        // A second goalkeeper: outside the first choices of his line.
        CQvnJugador* j = Jugador(QVN_DEMARCACION_PORTERO, {30, 30, 30, 30, 30}, a->m_iId);
        a->AddJugador(j);
        j->m_pStats->Set("DiasLesionado", c.diasLesionado);
        auto* o = new CQvnOferta;
        o->m_uEquipo = static_cast<uint32_t>(b->m_iId);
        j->AddOferta(o, false);
        o->IniciarCesion(true);
        EXPECT_FALSE(o->ProcesarSemana());
        EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_EQUIPO);
        EXPECT_EQ(o->m_iWeeks, c.semanas) << c.partidos;
        EXPECT_EQ(Textos(*o).back() == "espera " + std::string(j->m_sNombreL.c_str()) + " 4", c.evento);
    }
}

TEST_F(QvnOfertaOfertasTest, LoanRefusedForFirstChoiceFootballer)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnUser* ub = Humano(b);
    a->m_iPartidosJugados = 20;
    CQvnJugador* j = a->m_arrJugadores[1];
    auto* o = new CQvnOferta;
    o->m_uEquipo = 2;
    j->AddOferta(o, false);
    o->IniciarCesion(true);
    EXPECT_TRUE(o->ProcesarSemana());
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_RECHAZA_EQUIPO);
    EXPECT_EQ(Textos(*o).back(), "cesion rechazada");
    ASSERT_FALSE(m_tOfertas.m_vMensajes.empty());
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().id, 1040);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().user, ub);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().params["POSITION"], "POS1");
}

// A loan request from the screen waits 1 or 2 weeks before the first answer.
TEST_F(QvnOfertaOfertasTest, LoanFromTheScreenWaits)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[2];
    for (uint32_t semilla : {1u, 2u, 3u, 4u})
    {
        g_RandomState = semilla;
        CQvnOferta o;
        o.m_uEquipo = 2;
        o.m_uJugador = j->m_uId;
        o.IniciarCesion(false);
        EXPECT_TRUE(o.m_iWeeks == 1 || o.m_iWeeks == 2);
    }
    (void)b;
}

// A managed lending club accepts: booked as a loan, the footballer moves
// with his contract and the lender noted, other offers close.
TEST_F(QvnOfertaOfertasTest, LoanAcceptedByManagedClubIsBookedAsLoan)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnEquipo* c = Club(3, "C");
    CQvnUser* ua = Humano(a);
    Humano(b);
    Humano(c);
    CQvnJugador* j = a->m_arrJugadores[3];
    const int64_t ficha = j->m_iFicha, rescision = j->m_iRescision;
    const int32_t incorporacion = j->m_iIncorporacion, fin = j->m_iFin;
    CQvnOferta* otra = Oferta(c, j, 1000000, j->m_iFicha);
    otra->Enviar(true);
    auto* o = new CQvnOferta;
    o->m_uEquipo = 2;
    j->AddOferta(o, false);
    o->IniciarCesion(false);
    EXPECT_EQ(m_tOfertas.Mensajes(ua).back(), 1197);
    for (int w = 0; w < 3; ++w)
        EXPECT_FALSE(o->ProcesarSemana());
    o->ResponderEquipo(true);
    EXPECT_EQ(j->m_iEquipo, 2);
    EXPECT_EQ(j->m_iCedente, 1);
    EXPECT_EQ(j->GetEquipoCedente(), a);
    EXPECT_EQ(j->m_iFicha, ficha);
    EXPECT_EQ(j->m_iRescision, rescision);
    EXPECT_EQ(j->m_iIncorporacion, incorporacion);
    EXPECT_EQ(j->m_iFin, fin);
    EXPECT_EQ(otra->m_iState, CQvnOferta::STATE_RECHAZA_OTRA);
    ASSERT_EQ(j->m_arrOfertas.count, 1u);
    auto* f = static_cast<CQvnFinanzasEquipoJugador*>(a->GetFinanzas());
    const SQvnIngresosGastosSemana* s = f->GetFinanzasSemana(f->GetSemanas() - 1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ventas.count, 1u);
    EXPECT_FALSE(s->ventas[0].venta);
    EXPECT_EQ(s->ventas[0].cantidad, 0);
}

TEST_F(QvnOfertaOfertasTest, AnalysisByDirector)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnUser* ub = Humano(b);
    CDirector director;
    CurrentWithDirector(ub, director);
    CQvnJugador* j = a->m_arrJugadores[5];
    EXPECT_EQ(CQvnOferta::GetSemanasAnalisis(ub, j), 0);
    auto* o = new CQvnOferta;
    o->m_uEquipo = 2;
    j->AddOferta(o, false);
    o->IniciarAnalisis();
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_ANA_MAS_INFO);
    EXPECT_EQ(Textos(*o).back(), "mas info " + std::string(j->m_sNombreL.c_str()));
    EXPECT_EQ(m_tOfertas.Mensajes(ub).back(), 1045);

    // Weeks by band, subtype and origin.
    a->m_iPais = 3;
    const struct
    {
        int32_t subtipo;
        float calidad;
        int32_t semanas;
    } casos[] = {{E_TIPO_DIRECTOR_DEPORTIVO_NACIONAL, 0.1f, 6},      {E_TIPO_DIRECTOR_DEPORTIVO_NACIONAL, 0.5f, 4},
                 {E_TIPO_DIRECTOR_DEPORTIVO_INTERNACIONAL, 0.8f, 1}, {E_TIPO_DIRECTOR_DEPORTIVO_INTERNACIONAL, 0.3f, 3},
                 {E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL, 0.2f, 5},     {E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL, 0.85f, 1}};
    for (const auto& c : casos)
    {
        director.SetSubtipo(c.subtipo);
        director.Datos().calidad = c.calidad;
        EXPECT_EQ(CQvnOferta::GetSemanasAnalisis(ub, j), c.semanas) << c.subtipo << " " << c.calidad;
    }

    // A listed footballer's terms are public at once, without a message.
    const size_t antes = m_tOfertas.m_vMensajes.size();
    CQvnJugador* k = a->m_arrJugadores[6];
    k->m_iFin = 2013;
    k->m_bTransferible = true;
    auto* p = new CQvnOferta;
    p->m_uEquipo = 2;
    k->AddOferta(p, false);
    p->IniciarAnalisis();
    EXPECT_EQ(p->m_iState, CQvnOferta::STATE_ANA_MAS_INFO);
    EXPECT_EQ(Textos(*p).back(), "eco " + std::string(k->m_sNombreL.c_str()) + " 1 500.000$ 20.000.000$");
    EXPECT_EQ(m_tOfertas.m_vMensajes.size(), antes);
}

// The manager's offer goes through the model's entry alone: each rule's
// refusal answers its text's key and changes nothing; a counter-offer moves
// the links of the footballers given in exchange.
TEST_F(QvnOfertaOfertasTest, TheManagersRequestsRunTheRulesAndAnswerEachRefusalsKey)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnUser* ub = Humano(b);
    CDirector director;
    CurrentWithDirector(ub, director);
    // Ten of forty weeks left: a quarter of the salary is due this season.
    m_tOfertas.m_uSemana = 30;
    m_tOfertas.m_uTotalSemanas = 40;
    CQvnJugador* j = a->m_arrJugadores[6];
    CQvnJugador* x = b->m_arrJugadores[7];
    CQvnJugador* y = b->m_arrJugadores[8];
    const int64_t caja = b->GetFinanzas()->GetDineroCaja();
    ASSERT_GT(caja, 4000000);
    EXPECT_EQ(CQvnOferta::GetCosteRestoTemporada(4000000), 1000000);

    SQvnPropuesta p;
    p.equipo = b;
    p.jugador = j;
    p.ficha = 4000000;
    p.rescision = 30000000;
    p.years = 3;
    p.jugadores.Append(x->m_uId);
    p.jugadores.Append(x->m_uId);
    const char* refusal = "unset";
    struct Case
    {
        const char* what;
        int64_t fee;
        const char* refusal;
    };
    const Case cases[] = {
        {"the cost is the cash", caja - 1000000, CQvnOferta::kRechazoSinDinero},
        {"more than the cash", caja, CQvnOferta::kRechazoSinDinero},
        {"one below the cash", caja - 1000001, nullptr},
    };
    for (const Case& c : cases)
    {
        p.cantidad = c.fee;
        const bool sent = CQvnOferta::Proponer(p, &refusal);
        EXPECT_EQ(sent, c.refusal == nullptr) << c.what;
        if (c.refusal)
        {
            ASSERT_NE(refusal, nullptr) << c.what;
            EXPECT_STREQ(refusal, c.refusal) << c.what;
            EXPECT_EQ(j->m_arrOfertas.count, 0u) << c.what;
            EXPECT_EQ(x->m_arrOfertasImplicado.count, 0u) << c.what;
        }
        else
            EXPECT_EQ(refusal, nullptr) << c.what;
    }
    CQvnOferta* o = b->GetOfertaJugador(j, false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_iCantEquipo, caja - 1000001);
    EXPECT_EQ(o->m_iFicha, 4000000);
    EXPECT_EQ(o->m_iYears, 3);
    ASSERT_EQ(o->m_arrJugadores.count, 1u) << "one footballer given once";
    EXPECT_EQ(x->m_arrOfertasImplicado.count, 1u);

    // The counter-offer gives another footballer: the first no longer points to it.
    p.existente = o;
    p.cantidad = 1000000;
    p.jugadores.Free();
    p.jugadores.Append(y->m_uId);
    EXPECT_TRUE(CQvnOferta::Proponer(p, &refusal));
    EXPECT_EQ(j->m_arrOfertas.count, 1u);
    EXPECT_EQ(x->m_arrOfertasImplicado.count, 0u);
    EXPECT_EQ(y->m_arrOfertasImplicado.count, 1u);
    EXPECT_EQ(o->m_iCantEquipo, 1000000);

    // A loan of a footballer the club already made an offer for.
    EXPECT_FALSE(CQvnOferta::PedirCesion(b, j, &refusal));
    EXPECT_STREQ(refusal, CQvnOferta::kRechazoYaHayOferta);

    // Every slot taken: six analyses beside the live offer.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(CQvnOferta::PedirAnalisis(b, a->m_arrJugadores[i]));
    EXPECT_FALSE(CQvnOferta::PedirAnalisis(b, a->m_arrJugadores[0])) << "one analysis a footballer";
    EXPECT_EQ(CQvnOferta::GetPlazasOcupadas(b), CQvnOferta::kMaxPlazas);
    p.existente = nullptr;
    p.jugador = a->m_arrJugadores[9];
    p.cantidad = 1000000;
    EXPECT_FALSE(CQvnOferta::Proponer(p, &refusal));
    EXPECT_STREQ(refusal, CQvnOferta::kRechazoSinPlaza);
    EXPECT_FALSE(CQvnOferta::PedirCesion(b, a->m_arrJugadores[9], &refusal));
    EXPECT_STREQ(refusal, CQvnOferta::kRechazoSinPlaza);
    EXPECT_EQ(a->m_arrJugadores[9]->m_arrOfertas.count, 0u);
    // A counter-offer takes no new slot.
    p.existente = o;
    p.jugador = j;
    p.ficha = 4100000;
    EXPECT_TRUE(CQvnOferta::Proponer(p, &refusal));

    // The club withdraws the offer through its footballer.
    CQvnOferta::Retirar(b, o);
    EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(b->GetOfertaJugador(j, false), nullptr);
    EXPECT_EQ(y->m_arrOfertasImplicado.count, 0u);

    // No club or no footballer: refused without a key.
    p.existente = nullptr;
    p.equipo = nullptr;
    EXPECT_FALSE(CQvnOferta::Proponer(p, &refusal));
    EXPECT_EQ(refusal, nullptr);
    m_tOfertas.m_apEmpleados[3] = nullptr;
}

// A contract ending within a year and an incorporation at its end: no fee is
// due, none is counted against the cash and none is sent.
TEST_F(QvnOfertaOfertasTest, AnOfferForAContractEndingThisSeasonCarriesNoFeeUnlessHeJoinsNow)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    Humano(b);
    CQvnJugador* j = a->m_arrJugadores[6];
    j->m_iFin = 2013;
    ASSERT_LE(j->GetYearsContrato(), 1);
    SQvnPropuesta p;
    p.equipo = b;
    p.jugador = j;
    p.ficha = 600000;
    p.cantidad = b->GetFinanzas()->GetDineroCaja() * 2;
    p.inmediata = false;
    const char* refusal = nullptr;
    ASSERT_TRUE(CQvnOferta::Proponer(p, &refusal));
    CQvnOferta* o = b->GetOfertaJugador(j, false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_iCantEquipo, 0);
    EXPECT_FALSE(o->m_bInmediata);
    j->RemoveOferta(o);
    p.inmediata = true;
    EXPECT_FALSE(CQvnOferta::Proponer(p, &refusal));
    EXPECT_STREQ(refusal, CQvnOferta::kRechazoSinDinero);
}

TEST_F(QvnOfertaOfertasTest, RenewalAndSeasonEndContracts)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnUser* ua = Humano(a);
    CQvnJugador* j = a->m_arrJugadores[2];
    auto* r = new CQvnOferta;
    r->m_uEquipo = 1;
    r->m_bRenovacion = true;
    r->m_iYears = 2;
    r->m_iFicha = 700000;
    r->m_iRescision = 9000000;
    r->m_iState = CQvnOferta::STATE_ACEPTADA;
    j->AddOferta(r, false);
    r->Ejecutar(false);
    EXPECT_EQ(r->m_iYears, 3);
    EXPECT_EQ(j->m_iFin, 2015);
    EXPECT_EQ(j->m_iFicha, 700000);
    EXPECT_EQ(j->m_iEquipo, 1);
    ASSERT_FALSE(m_tOfertas.m_vMensajes.empty());
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().user, ua);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().id, 1026);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().params["YEAR"], "2015");
    j->RemoveOferta(r);

    // A move that waited for the season's end joins next season.
    CQvnJugador* k = a->m_arrJugadores[3];
    auto* t = new CQvnOferta;
    t->m_uEquipo = 2;
    t->m_iYears = 2;
    t->m_bInmediata = false;
    t->m_iState = CQvnOferta::STATE_ACEPTADA;
    k->AddOferta(t, false);
    t->Ejecutar(true);
    EXPECT_EQ(k->m_iEquipo, 2);
    EXPECT_EQ(k->m_iIncorporacion, 2013);
    EXPECT_EQ(k->m_iFin, 2015);
    EXPECT_TRUE(b->ContieneJugador(k));
}

// Exchange footballers go to the selling club with their wage kept.
TEST_F(QvnOfertaOfertasTest, ExchangeFootballersMoveToTheSeller)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[5];
    CQvnJugador* x = b->m_arrJugadores[6];
    CQvnJugador* y = b->m_arrJugadores[7];
    x->m_iFicha = 123000;
    auto* o = new CQvnOferta;
    o->m_uEquipo = 2;
    o->m_iCantEquipo = 1000000;
    o->m_arrJugadores.Append(x->m_uId);
    o->m_arrJugadores.Append(y->m_uId);
    o->m_iFicha = 600000;
    o->m_iRescision = j->GetClausulaEsperada(b);
    j->AddOferta(o, false);
    ASSERT_EQ(x->m_arrOfertasImplicado.count, 1u);
    o->Enviar(true);
    EXPECT_EQ(Textos(*o).back(), "x2 " + std::string(x->m_sNombreL.c_str()) + " " + y->m_sNombreL.c_str() +
                                     " 1.000.000$ " + j->m_sNombreL.c_str());
    o->m_iState = CQvnOferta::STATE_ACEPTADA;
    o->Ejecutar(false);
    EXPECT_EQ(j->m_iEquipo, 2);
    EXPECT_EQ(x->m_iEquipo, 1);
    EXPECT_EQ(y->m_iEquipo, 1);
    EXPECT_EQ(x->m_iFicha, 123000);
    EXPECT_EQ(x->m_iFin, 2012 + x->GetAnyosContratoBase());
    EXPECT_TRUE(a->ContieneJugador(x));
    EXPECT_FALSE(b->ContieneJugador(y));
    j->RemoveOferta(o);
    EXPECT_EQ(x->m_arrOfertasImplicado.count, 0u);
}

TEST_F(QvnOfertaOfertasTest, ClubChangesRecordThePriceAndKeepLinks)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    // Released at 20: the free agents' youth list, real offers dropped.
    CQvnJugador* joven = a->m_arrJugadores[10];
    joven->m_tFechaNac = CQvnDate(1, 1, 1992);
    Oferta(b, joven, 100000, 100000);
    auto* ana = new CQvnOferta;
    ana->m_uEquipo = 2;
    ana->m_bAnalisis = true;
    joven->AddOferta(ana, false);
    joven->SetEquipo(0, false, nullptr, false);
    EXPECT_EQ(joven->m_iEquipo, 0);
    EXPECT_TRUE(m_pLibre->EstaEnJuveniles(joven));
    ASSERT_EQ(joven->m_arrOfertas.count, 1u);
    EXPECT_TRUE(joven->m_arrOfertas[0]->m_bAnalisis);
    EXPECT_EQ(b->m_arrOfertas.count, 1u);

    // Immediate offer: its fee; not immediate: 0.
    CQvnJugador* j = a->m_arrJugadores[4];
    CQvnOferta inmediata;
    inmediata.m_iCantEquipo = 5000000;
    j->SetEquipo(2, false, &inmediata, true);
    CQvnOferta diferida;
    diferida.m_iCantEquipo = 5000000;
    diferida.m_bInmediata = false;
    j->SetEquipo(1, false, &diferida, true);
    EXPECT_EQ(Pagos(), "-1,5000000,0");
    EXPECT_TRUE(a->ContieneJugador(j));
    EXPECT_FALSE(b->ContieneJugador(j));
}

TEST_F(QvnOfertaOfertasTest, TransferListFlagActsOnce)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnUser* ua = Humano(a);
    CQvnJugador* j = a->m_arrJugadores[3];
    j->SetTransferible(true);
    j->SetTransferible(true);
    EXPECT_EQ(m_tOfertas.Mensajes(ua), std::vector<int32_t>{11003});
    j->SetCedible(true);
    EXPECT_EQ(m_tOfertas.Mensajes(ua), (std::vector<int32_t>{11003, 11004}));
}

// Three live offers make the footballer interesting to managers of clubs at
// least as good as his; two do not.
TEST_F(QvnOfertaOfertasTest, ThreeOffersCatchTheManagersEye)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnEquipo* c = Club(3, "C");
    CQvnEquipo* d = Club(4, "D");
    CQvnEquipo* h = Club(5, "H");
    Humano(h);
    CQvnJugador* j = a->m_arrJugadores[8];
    Oferta(b, j, 1, 1)->m_iState = 1;
    Oferta(c, j, 1, 1)->m_iState = 1;
    EXPECT_TRUE(m_tOfertas.m_mapStats.empty());
    Oferta(d, j, 1, 1);
    EXPECT_EQ(m_tOfertas.m_mapStats["_oferta_interesante"], 1);
    EXPECT_EQ(m_tOfertas.m_mapStats["_oferta_interesante_jug"], static_cast<int32_t>(j->m_uId));
    EXPECT_EQ(m_tOfertas.m_mapStats["_oferta_interesante_eq"], 1);
    EXPECT_EQ(j->GetNumOfertas(true, true), 2u); // the one still being sent is not counted
}

TEST_F(QvnOfertaOfertasTest, InterestInClubs)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[8];
    j->GetMoral().SetValor(100.0f);
    // The morale read is the full one, with its modifiers.
    const float m = static_cast<float>(j->GetMoral().GetValor());
    const float ga = std::pow(a->GetCalidadMovil() / j->GetCalidadReferencia(), 4.0f);
    EXPECT_NEAR(j->GetInteresEquipo(a, false, false), std::clamp(m / 70.0f * ga, 0.0f, 2.2f), 1e-4f);
    EXPECT_NEAR(j->GetInteresEquipo(b, false, false), std::clamp(70.0f / m * ga, 0.0f, 2.2f), 1e-4f);
    // A free agent.
    CQvnJugador* libre = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, kMedioOferta, 0);
    EXPECT_NEAR(
        libre->GetInteresEquipo(b, false, false),
        std::clamp(1.1666666f * std::pow(b->GetCalidadMovil() / libre->GetCalidadReferencia(), 4.0f), 0.0f, 2.2f),
        1e-4f);
    // Bounds: a far better club, a club of no quality.
    CQvnEquipo* fuerte = Club(3, "F");
    CQvnJugador* flojo = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, {20, 20, 20, 20, 20}, 1);
    EXPECT_EQ(flojo->GetInteresEquipo(fuerte, false, false), 2.2f);
}

TEST_F(QvnOfertaOfertasTest, SuggestedTermsAreStableAndLeaveTheGeneratorAlone)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[6];
    CDirector director;
    g_RandomState = 777;
    const CQvnOferta ideal = CQvnOferta::CrearOfertaIdeal(b, j, false, 1.05f);
    EXPECT_GE(ideal.m_iYears, 1);
    EXPECT_LE(ideal.m_iYears, 3);
    const struct
    {
        float calidad;
        float fichaMin, fichaMax;
    } casos[] = {{0.1f, 1.4f, 1.5f}, {0.9f, 1.0f, 1.1f}};
    for (const auto& c : casos)
    {
        director.Datos().calidad = c.calidad;
        g_RandomState = 777;
        const CQvnOferta p = CQvnOferta::CrearOfertaSugerida(b, j, false, &director);
        const CQvnOferta q = CQvnOferta::CrearOfertaSugerida(b, j, false, &director);
        EXPECT_EQ(g_RandomState, 777u);
        EXPECT_EQ(p.m_iFicha, q.m_iFicha);
        EXPECT_EQ(p.m_iCantEquipo, q.m_iCantEquipo);
        EXPECT_EQ(p.m_iRescision, q.m_iRescision);
        EXPECT_EQ(p.m_iFicha % 5000, 0);
        EXPECT_GE(p.m_iFicha, static_cast<int64_t>(c.fichaMin * ideal.m_iFicha) - 5000);
        EXPECT_LE(p.m_iFicha, static_cast<int64_t>(c.fichaMax * ideal.m_iFicha));
        EXPECT_EQ(p.m_iRescision % 50000, 0);
        EXPECT_GE(p.m_iRescision, 40000);
        EXPECT_EQ(p.m_iCantEquipo % 50000, 0);
        EXPECT_LE(p.m_iCantEquipo, j->m_iRescision);
        if (c.calidad < 0.2f)
        {
            EXPECT_EQ(p.m_iCantEquipo, j->m_iRescision - j->m_iRescision % 50000);
        }
        EXPECT_EQ(p.m_uJugador, 0u);
        EXPECT_EQ(p.m_arrEvents.count, 0u);
    }
    // The wage search stops at the first value at or above 50,000,000.
    j->m_iFicha = 49995000;
    const CQvnOferta tope = CQvnOferta::CrearOfertaIdeal(b, j, false, 1000.0f);
    EXPECT_GE(tope.m_iFicha, 50000000);
    EXPECT_LT(tope.m_iFicha, 50010000);
}

// A transfer-listed footballer of a managed club answers a computer club's
// offer that does not convince him at random, more readily on the easiest
// difficulty.
TEST_F(QvnOfertaOfertasTest, ListedFootballerAnswersComputerClubsAtRandom)
{
    const struct
    {
        int32_t dificultad;
        float lo, hi;
        int32_t estado;
    } casos[] = {{0, 0.6f, 0.7f, CQvnOferta::STATE_ACEPTADA},
                 {1, 0.6f, 0.7f, CQvnOferta::STATE_RECHAZA_JUGADOR},
                 {0, 0.8f, 0.95f, CQvnOferta::STATE_RECHAZA_JUGADOR},
                 {1, 0.1f, 0.4f, CQvnOferta::STATE_ACEPTADA}};
    int32_t id = 60;
    for (const auto& c : casos)
    {
        CQvnEquipo* a = Club(id++, "A");
        CQvnEquipo* b = Club(id++, "B");
        CQvnUser* ua = Humano(a);
        CQvnJugador* j = a->m_arrJugadores[9];
        j->m_bTransferible = true;
        CQvnOferta* o = Oferta(b, j, 1000000, j->m_iFicha * 9 / 10);
        ASSERT_LT(o->EvaluarJugador(j), 1.0f);
        o->Enviar(true);
        o->ResponderEquipo(true);
        ASSERT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);
        EXPECT_EQ(o->m_iWeeks, 2);
        o->m_iWeeks = 1;
        m_tOfertas.m_iDificultad = c.dificultad;
        g_RandomState = SemillaTirada(100.0f * c.lo, 100.0f * c.hi);
        o->ProcesarSemana();
        EXPECT_EQ(o->m_iState, c.estado) << c.dificultad << " " << c.lo;
        EXPECT_EQ(m_tOfertas.Mensajes(ua).back(), c.estado == CQvnOferta::STATE_ACEPTADA ? 1025 : 1028);
    }
}

// Offers saved with the footballer come back linked to him, to the
// offering club and to the footballers given in exchange.
TEST_F(QvnOfertaOfertasTest, OffersSavedWithTheFootballer)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[5];
    CQvnJugador* x = b->m_arrJugadores[6];
    CQvnOferta* o = Oferta(b, j, 2000000, 900000);
    o->m_arrJugadores.Append(x->m_uId);
    x->m_arrOfertasImplicado.Append(o);
    o->Enviar(true);
    CQvnJObject nodo("jugador");
    j->Serialize(&nodo);
    j->Deserialize(&nodo);
    ASSERT_EQ(j->m_arrOfertas.count, 1u);
    CQvnOferta* r = j->m_arrOfertas[0];
    EXPECT_EQ(r->m_uJugador, j->m_uId);
    EXPECT_EQ(r->m_iCantEquipo, 2000000);
    EXPECT_EQ(r->m_iState, CQvnOferta::STATE_EVAL_EQUIPO);
    EXPECT_EQ(r->m_arrEvents.count, 2u);
    EXPECT_EQ(b->GetOfertaJugador(j, false), r);
    EXPECT_EQ(b->m_arrOfertas.count, 1u);
    ASSERT_EQ(x->m_arrOfertasImplicado.count, 1u);
    EXPECT_EQ(x->m_arrOfertasImplicado[0], r);
}

// Renewing a youth footballer moves him from the youth squad to the squad.
TEST_F(QvnOfertaOfertasTest, YouthRenewalJoinsTheSquad)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnUser* ua = Humano(a);
    CQvnJugador* j = Jugador(QVN_DEMARCACION_PORTERO, kMedioOferta, 1);
    j->m_tFechaNac = CQvnDate(1, 1, 1994);
    j->m_bJuvenil = true;
    a->AddJugadorJuvenil(j);
    auto* r = new CQvnOferta;
    r->m_uEquipo = 1;
    r->m_bRenovacion = true;
    r->m_iYears = 3;
    r->m_iFicha = 100000;
    r->m_iState = CQvnOferta::STATE_ACEPTADA;
    j->AddOferta(r, false);
    r->Ejecutar(false);
    EXPECT_FALSE(j->m_bJuvenil);
    EXPECT_FALSE(a->EstaEnJuveniles(j));
    EXPECT_GE(a->GetTitularidadJugador(j), 0);
    EXPECT_EQ(j->m_iFin, 2012 + 4);
    EXPECT_EQ(m_tOfertas.Mensajes(ua).back(), 1138);
    EXPECT_EQ(m_tOfertas.m_vMensajes.back().params["YEAR"], "2016");
}

// Offers read from a damaged save may name a club or footballers that do
// not exist: their weeks go by without harm and they are never accepted.
TEST_F(QvnOfertaOfertasTest, OffersNamingMissingClubsOrFootballers)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnJugador* j = a->m_arrJugadores[5];
    const struct
    {
        uint32_t equipo;
        bool cesion, analisis;
        int32_t estado;
    } casos[] = {{999, false, false, 2}, {999, false, false, 1}, {999, true, false, 1},
                 {999, false, true, 8},  {1, false, false, 99},  {999, false, false, 0}};
    for (const auto& c : casos)
    {
        CQvnJObject nodo("oferta");
        nodo.GetChild("equipo")->SetUInt(c.equipo);
        nodo.GetChild("cesion")->SetBool(c.cesion);
        nodo.GetChild("analisis")->SetBool(c.analisis);
        nodo.GetChild("state")->SetUInt(static_cast<uint32_t>(c.estado));
        nodo.GetChild("weeks")->SetUInt(0xFFFFFFFFu);
        nodo.GetChild("jugadores")->AddItem()->SetUInt(777777);
        auto* o = new CQvnOferta;
        o->Deserialize(&nodo);
        j->AddOferta(o, false);
        for (int w = 0; w < 6; ++w)
            j->ProcesarOfertasSemana();
        for (CQvnOferta* x : j->m_arrOfertas)
            EXPECT_NE(x->m_iState, CQvnOferta::STATE_ACEPTADA) << c.equipo << " " << c.estado;
        EXPECT_EQ(j->m_iEquipo, 1);
        j->RemoveOfertas(true);
    }
}

// A fee at the release clause goes straight to the footballer; his managed
// club hears of it by the contract he has left.
TEST_F(QvnOfertaOfertasTest, ClauseFeeGoesStraightToTheFootballer)
{
    const struct
    {
        int32_t fin;
        int32_t mensaje;
    } casos[] = {{2013, 1036}, {2015, 3009}};
    int32_t id = 80;
    for (const auto& c : casos)
    {
        CQvnEquipo* a = Club(id++, "A");
        CQvnEquipo* b = Club(id++, "B");
        CQvnUser* ua = Humano(a);
        CQvnJugador* j = a->m_arrJugadores[4];
        j->m_iFin = c.fin;
        CQvnOferta* o = Oferta(b, j, j->m_iRescision, j->m_iFicha);
        o->Enviar(true);
        EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);
        EXPECT_EQ(o->m_iWeeks, 2);
        EXPECT_EQ(m_tOfertas.Mensajes(ua), std::vector<int32_t>{c.mensaje});
    }
    // A managed club that does not answer a computer club refuses.
    CQvnEquipo* a = Club(90, "A");
    CQvnEquipo* b = Club(91, "B");
    CQvnUser* ua = Humano(a);
    CQvnJugador* j = a->m_arrJugadores[4];
    CQvnOferta* o = Oferta(b, j, 1000000, j->m_iFicha);
    o->Enviar(true);
    for (int w = 0; w < 4; ++w)
        o->ProcesarSemana();
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_RECHAZA_EQUIPO);
    EXPECT_EQ(m_tOfertas.Mensajes(ua).back(), 1137);
}

// Terms a little short of what he wants: a managed buyer is told what to
// improve and the offer stays open to a new one.
TEST_F(QvnOfertaOfertasTest, NearlyGoodEnoughOfferGetsAHint)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    Humano(b);
    CQvnJugador* j = a->m_arrJugadores[3];
    CQvnOferta* o = Oferta(b, j, j->m_iRescision, j->m_iFicha);
    // Paid well at his club; the wage offered is searched for a score
    // between 0.8 and 1.
    j->m_iFicha = 3 * j->GetFichaEsperada(a);
    bool hallado = false;
    for (int64_t ficha = 10000; ficha < j->m_iFicha && !hallado; ficha += 10000)
    {
        o->m_iFicha = ficha;
        const float s = o->EvaluarJugador(j);
        hallado = s >= 0.8f && s < 1.0f;
    }
    ASSERT_TRUE(hallado);
    ASSERT_LT(o->EvaluarJugador(j), 1.0f);
    o->Enviar(true);
    o->m_iWeeks = 1;
    EXPECT_TRUE(o->ProcesarSemana());
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_MEJORABLE);
    const std::string hint = Textos(*o).back();
    EXPECT_EQ(hint.rfind("mejorable ", 0), 0u) << hint;
}

// A computer club lends a reserve at once; his weekly step carries it out.
TEST_F(QvnOfertaOfertasTest, ComputerLoanCarriedOutByTheWeeklyStep)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnEquipo* c = Club(3, "C");
    a->m_iPartidosJugados = 20;
    CQvnJugador* j = Jugador(QVN_DEMARCACION_PORTERO, {30, 30, 30, 30, 30}, 1);
    a->AddJugador(j);
    j->m_iFin = 2014;
    CQvnOferta* otra = Oferta(c, j, 1000000, j->m_iFicha);
    otra->Enviar(true);
    auto* o = new CQvnOferta;
    o->m_uEquipo = 2;
    j->AddOferta(o, false);
    o->IniciarCesion(true);
    j->ProcesarOfertasSemana();
    EXPECT_EQ(j->m_iEquipo, 2);
    EXPECT_EQ(j->m_iCedente, 1);
    EXPECT_EQ(j->m_iFin, 2014);
    EXPECT_TRUE(b->ContieneJugador(j));
    EXPECT_FALSE(a->ContieneJugador(j));
    // The computer club's other offer was closed and dropped with the loan.
    EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(c->m_arrOfertas.count, 0u);
    EXPECT_EQ(b->m_arrOfertas.count, 0u);
}

// Two computer clubs: the week-by-week path alone takes a good offer from
// sending to the move.
TEST_F(QvnOfertaOfertasTest, TransferBetweenComputerClubsByTheWeeks)
{
    CQvnEquipo* a = Club(1, "A");
    CQvnEquipo* b = Club(2, "B");
    CQvnJugador* j = a->m_arrJugadores[7];
    const int64_t fee = j->GetCotizacion(a);
    CQvnOferta* o = Oferta(b, j, fee, 10 * j->GetFichaEsperada(b));
    ASSERT_GE(o->EvaluarJugador(j), 1.0f);
    o->Enviar(false);
    EXPECT_EQ(o->m_iState, CQvnOferta::STATE_EVAL_EQUIPO);
    EXPECT_EQ(Textos(*o).back(), "enviada eq");
    int semanas = 0;
    while (j->m_iEquipo == 1 && semanas < 10)
    {
        j->ProcesarOfertasSemana();
        ++semanas;
    }
    EXPECT_EQ(semanas, 2); // a week for his club, one for him
    EXPECT_EQ(j->m_iEquipo, 2);
    EXPECT_TRUE(b->ContieneJugador(j));
    EXPECT_FALSE(a->ContieneJugador(j));
    EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(Pagos(), std::to_string(fee));
    EXPECT_TRUE(m_tOfertas.m_vMensajes.empty());
}
