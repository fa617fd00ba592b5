#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "club/ClubTestWorld.h"
#include "matchsim/QvnBloquesPartido.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {
const SAtributos kBloquesMedio{70, 70, 70, 70, 70};
} // namespace

class QvnBloquesPartidoTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        CQvnPartido::DeleteAll();
        Clubes();
    }
    void Clubes()
    {
        for (int32_t id : {1, 2})
        {
            CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kBloquesMedio, id);
            for (uint32_t i = 0; i < 7; ++i)
                e->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, kBloquesMedio, id));
        }
    }
    void TearDown() override
    {
        CQvnPartido::DeleteAll();
        ClubWorld::TearDown();
    }

    // A cup final played to its shoot-out; the addresses of its record and periods.
    static std::set<const void*> JugarFinal(CQvnPartido*& p)
    {
        p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 0x2000, "copa_es", 0);
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        for (int32_t estado = 2; estado <= 4; ++estado)
        {
            p->SetEstado(estado, true);
            p->JugarParte();
        }
        std::set<const void*> bloques{p};
        for (uint32_t i = 0; i < p->GetNumPartes(); ++i)
            bloques.insert(p->GetParte(i));
        return bloques;
    }
};

// A played match's record and periods, once freed, make the next match's,
// which plays to a complete record in them.
TEST_F(QvnBloquesPartidoTest, AFreedMatchsStorageMakesTheNext)
{
    CQvnPartido* a = nullptr;
    const std::set<const void*> primera = JugarFinal(a);
    ASSERT_EQ(primera.size(), 6u);
    delete a;
    EXPECT_EQ(CQvnPartido::Get(0), nullptr);

    CQvnPartido* b = nullptr;
    const std::set<const void*> segunda = JugarFinal(b);
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(CQvnPartido::Get(b->GetId()), b);
    EXPECT_EQ(b->GetNumPartes(), 5u);
    EXPECT_NE(b->GetWinner(), nullptr);
}

// A block is made again only for its own size, the last freed first; a few
// are kept, the rest freed at once.
TEST_F(QvnBloquesPartidoTest, BlocksAreKeptBySizeAndUpToAFew)
{
    void* pequeno = QvnBloquesPartido::Tomar(1096);
    void* grande = QvnBloquesPartido::Tomar(2504);
    QvnBloquesPartido::Devolver(pequeno, 1096);
    QvnBloquesPartido::Devolver(grande, 2504);
    EXPECT_EQ(QvnBloquesPartido::Tomar(1096), pequeno);
    EXPECT_EQ(QvnBloquesPartido::Tomar(2504), grande);
    void* otro = QvnBloquesPartido::Tomar(2600);
    EXPECT_NE(otro, grande);
    QvnBloquesPartido::Devolver(pequeno, 1096);
    QvnBloquesPartido::Devolver(grande, 2504);
    QvnBloquesPartido::Devolver(otro, 2600);
    QvnBloquesPartido::Devolver(nullptr, 2600);
    QvnBloquesPartido::Vaciar();

    // Twenty freed: the first sixteen are kept, the other four freed at
    // once; the kept are made again, the last freed first.
    std::vector<void*> veinte;
    for (int i = 0; i < 20; ++i)
        veinte.push_back(QvnBloquesPartido::Tomar(2504));
    for (void* p : veinte)
        QvnBloquesPartido::Devolver(p, 2504);
    for (int i = 15; i >= 0; --i)
        EXPECT_EQ(QvnBloquesPartido::Tomar(2504), veinte[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < 16; ++i)
        QvnBloquesPartido::Devolver(veinte[static_cast<size_t>(i)], 2504);
    QvnBloquesPartido::Vaciar();
    void* nuevo = QvnBloquesPartido::Tomar(2504);
    QvnBloquesPartido::Devolver(nuevo, 2504);
    QvnBloquesPartido::Vaciar();
}

// A freed match's line-ups give their storage to the next periods' line-ups;
// only line-ups with room for eleven are kept, a few dozen at most.
TEST_F(QvnBloquesPartidoTest, AFreedMatchsLineUpsGiveTheirStorage)
{
    using TAlineacion = std::vector<CQvnJugador*>;
    QvnBloquesPartido::Vaciar();
    CQvnPartido* a = nullptr;
    JugarFinal(a);
    std::set<const void*> usadas;
    for (uint32_t i = 0; i < a->GetNumPartes(); ++i)
        for (bool local : {true, false})
            for (const TAlineacion* v :
                 {&a->GetParte(i)->GetTitularesInicio(local), &a->GetParte(i)->GetTitularesFin(local)})
                if (v->capacity() >= 11)
                    usadas.insert(v->data());
    ASSERT_FALSE(usadas.empty());
    delete a;
    // Every one taken is one of the freed match's, empty with room for eleven.
    size_t tomadas = 0;
    for (;; ++tomadas)
    {
        TAlineacion v;
        QvnBloquesPartido::TomarAlineacion(v);
        if (v.capacity() == 0)
            break;
        EXPECT_TRUE(v.empty());
        EXPECT_GE(v.capacity(), 11u);
        EXPECT_EQ(usadas.count(v.data()), 1u);
    }
    EXPECT_EQ(tomadas, usadas.size());

    // A line-up with storage already keeps its own; a small one is not kept.
    TAlineacion propia;
    propia.reserve(11);
    const void* suya = propia.data();
    TAlineacion pequena(3, nullptr);
    QvnBloquesPartido::DevolverAlineacion(pequena);
    EXPECT_EQ(pequena.size(), 3u);
    QvnBloquesPartido::TomarAlineacion(propia);
    EXPECT_EQ(propia.data(), suya);

    // Thirty given back: twenty-four kept, the others freed by their owners.
    std::vector<TAlineacion> treinta(30);
    for (TAlineacion& v : treinta)
    {
        v.assign(11, nullptr);
        QvnBloquesPartido::DevolverAlineacion(v);
    }
    EXPECT_EQ(treinta[0].capacity(), 0u);
    EXPECT_EQ(treinta[23].capacity(), 0u);
    EXPECT_EQ(treinta[24].size(), 11u);
    std::vector<TAlineacion> vueltas(25);
    for (TAlineacion& v : vueltas)
        QvnBloquesPartido::TomarAlineacion(v);
    EXPECT_GE(vueltas[23].capacity(), 11u);
    EXPECT_EQ(vueltas[24].capacity(), 0u);
    for (TAlineacion& v : vueltas)
        QvnBloquesPartido::DevolverAlineacion(v);
    // Emptied: nothing more to take.
    QvnBloquesPartido::Vaciar();
    TAlineacion vacia;
    QvnBloquesPartido::TomarAlineacion(vacia);
    EXPECT_EQ(vacia.capacity(), 0u);
}

// A freed match's lists of events and cards give their storage to the next
// match's, which plays as it does in storage of its own.
TEST_F(QvnBloquesPartidoTest, AFreedMatchsListsGiveTheirStorage)
{
    auto listas = [](const CQvnPartido& p) {
        std::set<const void*> datos;
        for (uint32_t i = 0; i < p.GetNumPartes(); ++i)
            for (bool local : {true, false})
            {
                const CQvnPartePartido* parte = p.GetParte(i);
                for (const TEventos* v : {&parte->GetGoleadores(local), &parte->GetAmarillas(local),
                                          &parte->GetRojas(local), &parte->GetLesionados(local)})
                    if (v->capacity() != 0)
                        datos.insert(v->data());
            }
        const SQvnMatchFacts& h = p.GetHechos();
        for (const auto* v : {&h.participantes, &h.expulsados, &h.rojas, &h.amarillas})
            if (v->capacity() != 0)
                datos.insert(v->data());
        return datos;
    };
    // Who took part in each event, by his place in his squad.
    auto resultado = [](const CQvnPartido& p) {
        std::vector<int32_t> r;
        for (bool local : {true, false})
        {
            r.push_back(p.GetGoles(local));
            r.push_back(p.GetGolesPenalties(local));
            CQvnEquipo* e = p.GetEquipo(local);
            for (const TEventos& lista :
                 {p.GetGoleadores(local), p.GetAmarillas(local), p.GetRojas(local), p.GetLesionados(local)})
                for (const SEventoPartido& ev : lista)
                    for (int32_t v : {ev.jugador ? e->GetTitularidadJugador(ev.jugador) : -2, ev.minuto, ev.tipoGol})
                        r.push_back(v);
            for (const SCambioPartido& c : p.GetCambios(local))
                for (int32_t v : {e->GetTitularidadJugador(c.jugadorSale), c.minuto})
                    r.push_back(v);
        }
        return r;
    };
    // The same clubs and draws twice: the second match in the first's
    // storage, then in storage of its own.
    auto dos = [&](bool guardada, std::vector<int32_t>& r) {
        CQvnPartido::DeleteAll();
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
        m_tClub.m_mapJugadores.clear();
        m_vJugadores.clear();
        m_uNextId = 100;
        g_RandomState = 12345;
        Clubes();
        CQvnPartido* a = nullptr;
        JugarFinal(a);
        const std::set<const void*> usadas = listas(*a);
        delete a;
        if (!guardada)
            QvnBloquesPartido::Vaciar();
        CQvnPartido* b = nullptr;
        JugarFinal(b);
        r = resultado(*b);
        size_t reusadas = 0;
        for (const void* d : listas(*b))
            reusadas += usadas.count(d);
        delete b;
        return reusadas;
    };
    std::vector<int32_t> conGuardada, sinGuardada;
    EXPECT_GT(dos(true, conGuardada), 0u);
    EXPECT_EQ(dos(false, sinGuardada), 0u);
    EXPECT_EQ(conGuardada, sinGuardada);
    EXPECT_GT(conGuardada.size(), 4u);
}

// A list is kept only with room, emptied, and taken only by a list without
// room of its own; a few dozen of each kind at most.
TEST_F(QvnBloquesPartidoTest, ListsAreKeptWithRoomAndUpToAFew)
{
    QvnBloquesPartido::Vaciar();
    TEventos sinSitio;
    QvnBloquesPartido::DevolverLista(sinSitio);
    TEventos vacia;
    QvnBloquesPartido::TomarLista(vacia);
    EXPECT_EQ(vacia.capacity(), 0u);

    TEventos llena(3);
    const void* datos = llena.data();
    QvnBloquesPartido::DevolverLista(llena);
    EXPECT_EQ(llena.capacity(), 0u);
    TEventos propia;
    propia.reserve(2);
    const void* suya = propia.data();
    QvnBloquesPartido::TomarLista(propia);
    EXPECT_EQ(propia.data(), suya);
    TEventos otra;
    QvnBloquesPartido::TomarLista(otra);
    EXPECT_EQ(otra.data(), datos);
    EXPECT_TRUE(otra.empty());
    EXPECT_GE(otra.capacity(), 3u);
    otra.push_back({nullptr, 7, 0, nullptr});
    EXPECT_EQ(otra[0].minuto, 7);

    // Forty given back: thirty-two kept, the others left to their owners.
    std::vector<std::vector<int32_t>> cuarenta(40, std::vector<int32_t>(2, 1));
    for (auto& v : cuarenta)
        QvnBloquesPartido::DevolverLista(v);
    EXPECT_EQ(cuarenta[31].capacity(), 0u);
    EXPECT_EQ(cuarenta[32].size(), 2u);
    std::vector<std::vector<int32_t>> vueltas(33);
    for (auto& v : vueltas)
        QvnBloquesPartido::TomarLista(v);
    EXPECT_GE(vueltas[31].capacity(), 2u);
    EXPECT_EQ(vueltas[32].capacity(), 0u);
    for (auto& v : vueltas)
        QvnBloquesPartido::DevolverLista(v);
    QvnBloquesPartido::Vaciar();
    std::vector<int32_t> nada;
    QvnBloquesPartido::TomarLista(nada);
    EXPECT_EQ(nada.capacity(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
// A kept list's storage stays out of reach until a list takes it.
TEST_F(QvnBloquesPartidoTest, AKeptListIsPoisonedUntilTaken)
{
    QvnBloquesPartido::Vaciar();
    TEventos v(2);
    const SEventoPartido* datos = v.data();
    QvnBloquesPartido::DevolverLista(v);
    EXPECT_TRUE(__asan_address_is_poisoned(datos));
    EXPECT_TRUE(__asan_address_is_poisoned(datos + 1));
    TEventos w;
    QvnBloquesPartido::TomarLista(w);
    ASSERT_EQ(w.data(), datos);
    EXPECT_FALSE(__asan_address_is_poisoned(datos));
    w.push_back({});
    EXPECT_EQ(w[0].minuto, 0);
}

// A kept line-up's storage stays out of reach until a line-up takes it.
TEST_F(QvnBloquesPartidoTest, AKeptLineUpIsPoisonedUntilTaken)
{
    QvnBloquesPartido::Vaciar();
    std::vector<CQvnJugador*> v(11, nullptr);
    CQvnJugador* const* datos = v.data();
    QvnBloquesPartido::DevolverAlineacion(v);
    EXPECT_TRUE(__asan_address_is_poisoned(datos));
    EXPECT_TRUE(__asan_address_is_poisoned(datos + 10));
    std::vector<CQvnJugador*> w;
    QvnBloquesPartido::TomarAlineacion(w);
    ASSERT_EQ(w.data(), datos);
    EXPECT_FALSE(__asan_address_is_poisoned(datos));
    w.assign(11, nullptr);
    EXPECT_EQ(w[10], nullptr);
}

// A freed record or period kept for the next stays out of reach: a use of it
// is the sanitizer's, as without the kept storage.
TEST_F(QvnBloquesPartidoTest, AKeptBlockIsPoisonedUntilMadeAgain)
{
    CQvnPartido* a = nullptr;
    const std::set<const void*> bloques = JugarFinal(a);
    delete a;
    for (const void* p : bloques)
        EXPECT_TRUE(__asan_address_is_poisoned(p));
    CQvnPartido* b = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 0x2000, "copa_es", 0);
    EXPECT_EQ(bloques.count(b), 1u);
    EXPECT_FALSE(__asan_address_is_poisoned(b));
    EXPECT_FALSE(__asan_address_is_poisoned(reinterpret_cast<const char*>(b) + sizeof(CQvnPartido) - 1));
}
#endif
