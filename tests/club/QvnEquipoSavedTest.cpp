// A club's saved keys: squad and youth orders, footballer lists by id,
// takers, training groups and the defaults of missing keys.
#include <gtest/gtest.h>

#include "ClubTestWorld.h"
#include "club/QvnPuntuacionJugador.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedio{70, 70, 70, 70, 70};

std::vector<uint32_t> Ids(const TQvEDArray<CQvnJugador*>& list)
{
    std::vector<uint32_t> ids;
    for (const CQvnJugador* j : list)
        ids.push_back(j ? j->m_uId : 0);
    return ids;
}
} // namespace

class QvnEquipoSavedTest : public ClubWorld
{
};

TEST_F(QvnEquipoSavedTest, ListsAndOrdersSurviveASaveAndLoad)
{
    CQvnEquipo* club = Equipo(7);
    std::vector<CQvnJugador*> js;
    for (uint32_t id = 101; id <= 106; ++id)
        js.push_back(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio, 7, id));
    club->m_sNombreLargo = "Club Siete";
    club->m_iParent = 3;
    club->m_uDivision = 2;
    club->m_iTipo = -1;
    club->m_iPrimaPartido = 7000000000LL;
    for (int i : {2, 0, 1})
        club->m_arrJugadores.Append(js[i]);
    club->m_arrJuveniles.Append(js[4]);
    club->m_arrJuveniles.Append(js[3]);
    club->m_arrTratamiento.Append(js[1]);
    club->m_arrTratamiento.Append(js[0]);
    club->m_pIdolo = js[5];
    for (int slot = 0; slot < 3; ++slot)
        club->SetLanzador(2, js[slot], slot);
    club->m_aEntrenamiento[3].Append(js[1]);
    club->m_aEntrenamiento[3].Append(js[2]);
    club->m_tLayout.homeShirt.sTemplate = "KitPlayerTemplateAE";
    js[0]->m_sNombreC = "Saved";
    club->m_tEntrenamientoColectivo.m_arrSesiones.Append(3);
    club->m_tEntrenamientoColectivo.m_uSesionesDisponibles = 5;
    CQvnJParam root;
    ASSERT_TRUE(club->Serialize(&root));
    EXPECT_EQ(root.GetChild("tipo")->GetUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(root.GetChild("division")->GetType(), CQvnJObject::E_UINT8);

    // Loaded over a club as its data file left it.
    CQvnEquipo* fresh = Equipo(8);
    fresh->m_pIdolo = js[3];
    fresh->SetLanzador(0, js[4], 0);
    js[0]->m_sNombreC = "Changed";
    ASSERT_TRUE(fresh->Deserialize(&root));
    EXPECT_EQ(fresh->m_iId, 7);
    EXPECT_STREQ(fresh->m_sNombreLargo.c_str(), "Club Siete");
    EXPECT_EQ(fresh->m_iParent, 3);
    EXPECT_EQ(fresh->m_uDivision, 2);
    EXPECT_EQ(fresh->m_iTipo, -1);
    EXPECT_EQ(fresh->m_iPrimaPartido, 7000000000LL);
    EXPECT_EQ(Ids(fresh->m_arrJugadores), (std::vector<uint32_t>{103, 101, 102}));
    EXPECT_EQ(Ids(fresh->m_arrJuveniles), (std::vector<uint32_t>{105, 104}));
    EXPECT_STREQ(js[0]->m_sNombreC.c_str(), "Saved");
    EXPECT_EQ(Ids(fresh->m_arrTratamiento), (std::vector<uint32_t>{102, 101}));
    EXPECT_EQ(fresh->m_pIdolo, js[5]);
    // Kinds 0 and 1 were saved empty: their slots are cleared.
    EXPECT_EQ(fresh->GetNumLanzadores(0), 0u);
    EXPECT_EQ(Ids(fresh->m_aLanzadores[2]), (std::vector<uint32_t>{101, 102, 103, 0, 0}));
    EXPECT_EQ(Ids(fresh->m_aEntrenamiento[3]), (std::vector<uint32_t>{102, 103}));
    EXPECT_STREQ(fresh->m_tLayout.sStripSuffix1.c_str(), "BA");
    // The collective-training plan comes back with the club.
    EXPECT_TRUE(fresh->m_tEntrenamientoColectivo.IsSesionAsignada(3));
    EXPECT_EQ(fresh->m_tEntrenamientoColectivo.m_uSesionesDisponibles, 5u);
}

TEST_F(QvnEquipoSavedTest, MissingKeysKeepTheDataFileValues)
{
    CQvnEquipo* club = Equipo(9);
    CQvnJugador* idol = Jugador(QVN_DEMARCACION_PORTERO, kMedio, 9, 201);
    club->m_pIdolo = idol;
    club->m_iPrimaPartido = 5;
    CQvnJParam root;
    root.GetChild("id")->SetUInt(9);
    // A squad entry naming an unknown footballer is skipped.
    root.GetChild("jugadores")->AddItem()->GetChild("id")->SetUInt(999);
    ASSERT_TRUE(club->Deserialize(&root));
    EXPECT_EQ(club->m_pIdolo, idol);
    EXPECT_EQ(club->m_iPrimaPartido, 0);
    EXPECT_EQ(club->m_arrJugadores.count, 0u);
    EXPECT_FALSE(club->Deserialize(nullptr));
}

// A saved tier outside the table is worked out again: tiers are compared by
// difference (rating points, morale) and stay small.
TEST_F(QvnEquipoSavedTest, TierOutsideTheTableIsWorkedOutAgain)
{
    CQvnEquipo* a = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, 5);
    CQvnEquipo* b = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, 6);
    for (uint32_t tipo : {0x80000000u, 0x7FFFFFFFu, 10u})
    {
        CQvnJParam root;
        a->Serialize(&root);
        root.GetChild("tipo")->SetUInt(tipo);
        ASSERT_TRUE(a->Deserialize(&root));
        const int32_t t = a->GetTipo();
        EXPECT_GE(t, E_TIPO_EQUIPO_A) << tipo;
        EXPECT_LE(t, E_TIPO_EQUIPO_J) << tipo;
        int32_t local = 0, visitante = 0;
        CQvnPuntuacionJugador::CalcularPuntosEquipo(a->GetTipo(), b->GetTipo(), 1, 0, local, visitante);
    }
    // A tier in the table is kept as saved.
    CQvnJParam root;
    a->Serialize(&root);
    root.GetChild("tipo")->SetUInt(E_TIPO_EQUIPO_C);
    ASSERT_TRUE(a->Deserialize(&root));
    EXPECT_EQ(a->GetTipo(), E_TIPO_EQUIPO_C);
}
