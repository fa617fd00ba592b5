// A footballer's saved keys: what is written only when it matters, the
// defaults of missing keys and a full round trip.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ClubTestWorld.h"
#include "Lua/LuaTestHost.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnMoney.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioJugadorSaved{70, 70, 70, 70, 70};
} // namespace

class QvnJugadorSavedTest : public ClubWorld
{
};

TEST_F(QvnJugadorSavedTest, FreeAgentWritesNoOptionalKeys)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 0, 1234);
    CQvnJParam root;
    j->Serialize(&root);
    for (const char* key :
         {"original_id", "cedente", "cedible", "transferible", "juvenil", "lesion", "semanas_lesionado",
          "semanas_lesionado_transcurridas", "semanas_lesionado_total", "last_update_lesion", "last_payment_lesion"})
        EXPECT_FALSE(root.HasChild(key)) << key;
    EXPECT_EQ(root.GetChild("nombrel")->GetType(), CQvnJObject::E_TEXT);
    EXPECT_EQ(root.GetChild("altura")->GetType(), CQvnJObject::E_UINT8);
    EXPECT_EQ(root.GetChild("pais")->GetType(), CQvnJObject::E_UINT16);
    EXPECT_EQ(root.GetChild("fecha_nac")->GetType(), CQvnJObject::E_DATE);

    CQvnJugador* other = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugadorSaved, 3, 77);
    other->m_iCedente = 9;
    other->m_iLesion = 4;
    other->Deserialize(&root);
    EXPECT_EQ(other->m_uId, 1234u);
    EXPECT_EQ(other->m_iEquipo, 0);
    EXPECT_EQ(other->m_iCedente, 0);
    EXPECT_EQ(other->m_iLesion, QVN_LESION_SIN_LESION);
    EXPECT_FALSE(other->IsLesionado());
    EXPECT_EQ(other->m_aDemarcaciones[0], QVN_DEMARCACION_DELANTEROCENTRO);
}

TEST_F(QvnJugadorSavedTest, RoundTripKeepsTheFootballer)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 4, 20005);
    j->m_uOriginalId = 1234;
    j->m_iCedente = 8;
    j->m_sNombreL = "Nombre Largo";
    j->m_sNombreC = "Corto";
    j->m_uPais = 300;
    j->m_aParametros[E_PARAM_VELOCIDAD].semanas = -2;
    j->m_aParametros[E_PARAM_TIRO].db = 120;
    j->m_aParametros[E_PARAM_PASE].mod = 6;
    j->m_aParamEvol[E_PARAM_REGATE] = 80;
    j->m_bTransferible = true;
    j->m_bJuvenil = true;
    j->m_iLesion = 3;
    j->m_fSemanasLesionado = 2.5f;
    j->m_fSemanasLesionadoTotal = 4.0f;
    j->m_tLastUpdateLesion = CQvnDate(3, 2, 2013);
    j->m_iFicha = 5000000000LL;
    j->m_iFin = 2016;
    j->m_arrInteresEq.Append(0.25f);
    j->m_iModificadorPortero = 3;
    j->m_mapSanciones["liga_es"] = {1, 2, 0, true};
    j->m_mapSanciones["copa_es"] = {0, 0, 0, false};
    j->m_mapSanciones["liga_it"] = {0, 0, 0, true};
    CQvnJParam root;
    j->Serialize(&root);
    EXPECT_EQ(root.GetChild("original_id")->GetUInt(), 1234u);
    EXPECT_EQ(root.GetChild("VE_week")->GetUInt(), 4294967294u);
    EXPECT_EQ(root.GetChild("TI_db")->GetUInt(), 99u);
    // A record that holds nothing is not written; one out of its first
    // cycle is.
    EXPECT_EQ(root.GetChild("sancion")->GetNumChildren(), 2u);

    CQvnJugador* back = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugadorSaved, 1, 55);
    back->Deserialize(&root);
    EXPECT_EQ(back->m_uId, 20005u);
    EXPECT_EQ(back->m_uOriginalId, 1234u);
    EXPECT_EQ(back->m_iEquipo, 4);
    EXPECT_EQ(back->m_iCedente, 8);
    EXPECT_STREQ(back->m_sNombreL.c_str(), "Nombre Largo");
    EXPECT_STREQ(back->m_sNombreC.c_str(), "Corto");
    EXPECT_EQ(back->m_uPais, 300);
    EXPECT_EQ(back->m_tFechaNac, CQvnDate(1, 1, 1987));
    EXPECT_EQ(back->m_aParametros[E_PARAM_VELOCIDAD].semanas, -2);
    EXPECT_EQ(back->m_aParametros[E_PARAM_TIRO].db, 99);
    EXPECT_EQ(back->m_aParametros[E_PARAM_PASE].mod, 6);
    EXPECT_EQ(back->m_aParamEvol[E_PARAM_REGATE], 80);
    EXPECT_EQ(back->m_aParametros[E_PARAM_DEFENSA].owner, back);
    EXPECT_EQ(back->m_iPos, j->m_iPos);
    EXPECT_EQ(back->m_aDemarcaciones[0], QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_TRUE(back->m_bTransferible);
    EXPECT_FALSE(back->m_bCedible);
    EXPECT_TRUE(back->m_bJuvenil);
    EXPECT_EQ(back->m_iLesion, 3);
    EXPECT_FLOAT_EQ(back->m_fSemanasLesionado, 2.5f);
    EXPECT_FLOAT_EQ(back->m_fSemanasLesionadoTotal, 4.0f);
    EXPECT_EQ(back->m_tLastUpdateLesion, CQvnDate(3, 2, 2013));
    EXPECT_EQ(back->m_iFicha, 5000000000LL);
    EXPECT_EQ(back->m_iFin, 2016);
    ASSERT_EQ(back->m_arrInteresEq.end() - back->m_arrInteresEq.begin(), 1);
    EXPECT_FLOAT_EQ(back->m_arrInteresEq[0], 0.25f);
    EXPECT_EQ(back->m_iModificadorPortero, 3);
    EXPECT_EQ(back->m_mapSanciones["liga_es"].jornadas, 2u);
    EXPECT_EQ(back->m_mapSanciones["liga_es"].reason, 1);
    EXPECT_FALSE(back->m_mapSanciones["copa_es"].primer_ciclo);
    EXPECT_EQ(back->m_tEstadoForma.m_uValorEstadoForma, 70u);
}

TEST_F(QvnJugadorSavedTest, OddNodesReadAsDefaults)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 2, 40);
    CQvnJParam root;
    j->Serialize(&root);
    // Text where numbers belong reads as 0; a date that is not a date reads
    // as the unset date; attributes above 99 read as 99.
    root.GetChild("pais")->SetText("300");
    root.GetChild("pos")->SetText("2");
    root.GetChild("fecha_nac")->SetUInt(5);
    root.GetChild("DE_act")->SetUInt(250);
    j->Deserialize(&root);
    EXPECT_EQ(j->m_uPais, 0);
    EXPECT_EQ(j->m_iPos, 0);
    EXPECT_EQ(j->m_tFechaNac, CQvnDate());
    EXPECT_EQ(j->m_aParametros[E_PARAM_DEFENSA].act, 99);
}

// A footballer back from an injury still has the weeks it lasted; read back,
// he writes the same keys again, so a loaded game saves as it was saved.
TEST_F(QvnJugadorSavedTest, AHealedInjuryIsWrittenBackAsItWasRead)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 2, 40);
    j->m_iLesion = 3;
    j->m_fSemanasLesionado = -0.5f;
    j->m_fSemanasLesionadoTranscurridas = 12.0f;
    j->m_fSemanasLesionadoTotal = 11.5f;
    j->m_tLastUpdateLesion = CQvnDate(3, 2, 2013);
    CQvnJParam first;
    j->Serialize(&first);
    EXPECT_FALSE(first.HasChild("semanas_lesionado"));
    EXPECT_FALSE(first.HasChild("last_update_lesion"));

    CQvnJugador* back = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugadorSaved, 1, 55);
    back->Deserialize(&first);
    EXPECT_FALSE(back->IsLesionado());
    EXPECT_FLOAT_EQ(back->m_fSemanasLesionadoTranscurridas, 12.0f);
    EXPECT_FLOAT_EQ(back->m_fSemanasLesionadoTotal, 11.5f);
    CQvnJParam second;
    back->Serialize(&second);
    std::vector<std::string> keys[2];
    for (int k = 0; k < 2; ++k)
    {
        CQvnJParam& tree = k == 0 ? first : second;
        for (uint32_t i = 0; i < tree.GetNumChildren(); ++i)
            keys[k].push_back(std::to_string(tree.GetChildAt(i)->GetKey()) + "=" +
                              tree.GetChildAt(i)->ToString().c_str());
    }
    EXPECT_EQ(keys[1], keys[0]);
}

// Aggressiveness keeps its base in every save; its current value and its
// evolution only where they moved, which a reader that held other values
// (the generated footballer the load starts from) takes back exactly.
TEST_F(QvnJugadorSavedTest, AggressivenessComesBackAsItMovedAndOnlyThenIsWritten)
{
    const struct
    {
        uint8_t act;
        int32_t evol;
        bool actKey, evolKey;
    } cases[] = {{60, 100, false, false}, {53, 100, true, false}, {60, 94, false, true}, {71, 0, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "act " << int{c.act} << " evolution " << c.evol);
        CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 2, 40);
        j->m_aParametros[E_PARAM_AGRESIVIDAD].db = 60;
        j->m_aParametros[E_PARAM_AGRESIVIDAD].act = c.act;
        j->m_aParamEvol[E_PARAM_AGRESIVIDAD] = c.evol;
        CQvnJParam root;
        j->Serialize(&root);
        EXPECT_EQ(root.HasChild("Agre_act"), c.actKey);
        EXPECT_EQ(root.HasChild("Agre_param_evol"), c.evolKey);

        CQvnJugador* back = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugadorSaved, 1, 55);
        back->m_aParametros[E_PARAM_AGRESIVIDAD].db = 20;
        back->m_aParametros[E_PARAM_AGRESIVIDAD].act = 17;
        back->m_aParamEvol[E_PARAM_AGRESIVIDAD] = 63;
        back->Deserialize(&root);
        EXPECT_EQ(back->m_aParametros[E_PARAM_AGRESIVIDAD].db, 60);
        EXPECT_EQ(back->m_aParametros[E_PARAM_AGRESIVIDAD].act, c.act);
        EXPECT_EQ(back->m_aParamEvol[E_PARAM_AGRESIVIDAD], c.evol);
        EXPECT_EQ(back->GetAgresividad(), j->GetAgresividad());
    }
    // Out of range, as a damaged save may hold them.
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 2, 40);
    CQvnJParam root;
    j->Serialize(&root);
    root.GetChild("Agre_act")->SetUInt(250);
    root.GetChild("Agre_param_evol")->SetUInt(0x80000000u);
    j->Deserialize(&root);
    EXPECT_EQ(j->m_aParametros[E_PARAM_AGRESIVIDAD].act, 99);
    EXPECT_EQ(j->m_aParamEvol[E_PARAM_AGRESIVIDAD], 0);
    root.GetChild("Agre_param_evol")->SetUInt(1000);
    j->Deserialize(&root);
    EXPECT_EQ(j->m_aParamEvol[E_PARAM_AGRESIVIDAD], 100);
}

// Numbers far outside what the game writes (the lowest and highest 32-bit
// values, floats that are no number) read as values the season's arithmetic
// can take.
TEST_F(QvnJugadorSavedTest, ExtremeNumbersReadWithinTheGamesRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct
    {
        const char* caso;
        std::function<void(CQvnJParam&)> poner;
        std::function<void(CQvnJugador*)> comprobar;
    } cases[] = {
        {"joined", [](CQvnJParam& r) { r.GetChild("contrato")->GetChild("incorporacion")->SetUInt(0x80000000u); },
         [](CQvnJugador* j) {
             EXPECT_EQ(j->m_iIncorporacion, INT16_MIN);
             EXPECT_FALSE(j->IsIdolo());
         }},
        {"contract end", [](CQvnJParam& r) { r.GetChild("contrato")->GetChild("fin")->SetUInt(0x80000000u); },
         [](CQvnJugador* j) { EXPECT_EQ(j->GetYearsContrato(), INT16_MIN - 2012); }},
        {"wage", [](CQvnJParam& r) { r.GetChild("contrato")->GetChild("ficha")->SetInt64(INT64_MAX); },
         [](CQvnJugador* j) { EXPECT_EQ(j->m_iFicha, kQvnDineroMaximo); }},
        {"contract end high", [](CQvnJParam& r) { r.GetChild("contrato")->GetChild("fin")->SetUInt(0x7FFFFFFFu); },
         [](CQvnJugador* j) { EXPECT_EQ(j->GetYearsContrato(), INT16_MAX - 2012); }},
        {"morale no number",
         [nan](CQvnJParam& r) {
             r.GetChild("moral")->GetChild("moral")->SetFloat(nan);
             r.GetChild("moral")->GetChild("mod_goles")->SetFloat(nan);
             r.GetChild("moral")->GetChild("mod_goles_encajados")->SetFloat(nan);
         },
         [](CQvnJugador* j) {
             EXPECT_EQ(j->m_tMoral.GetValor(), 0u);
             EXPECT_FLOAT_EQ(j->m_tMoral.valor, 0.0f);
         }},
        {"morale extremes",
         [inf](CQvnJParam& r) {
             r.GetChild("moral")->GetChild("moral")->SetFloat(-inf);
             r.GetChild("moral")->GetChild("mod_goles")->SetFloat(inf);
             r.GetChild("moral")->GetChild("mod_goles_encajados")->SetFloat(-3e38f);
             r.GetChild("moral")->GetChild("mod_demarcacion")->SetInt(INT32_MIN);
         },
         [](CQvnJugador* j) {
             EXPECT_EQ(j->m_tMoral.GetValor(), 0u);
             EXPECT_FLOAT_EQ(j->m_tMoral.modifGoles, 30.0f);
             EXPECT_FLOAT_EQ(j->m_tMoral.modifGolesEncajados, -20.0f);
         }},
        {"training bonus", [](CQvnJParam& r) { r.GetChild("VE_mod")->SetUInt(0x80000000u); },
         [](CQvnJugador* j) {
             j->m_aParametros[E_PARAM_VELOCIDAD].semanas = 1;
             j->DesentrenarParametro(E_PARAM_VELOCIDAD);
             EXPECT_EQ(j->m_aParametros[E_PARAM_VELOCIDAD].mod, 0);
         }},
        {"evolution", [](CQvnJParam& r) { r.GetChild("PA_param_evol")->SetUInt(0x80000000u); },
         [](CQvnJugador* j) {
             j->m_tFechaNac = CQvnDate(1, 1, 1978);
             j->Evolucionar(false);
             EXPECT_EQ(j->m_aParametros[E_PARAM_PASE].act, 0);
         }},
    };
    for (const auto& c : cases)
    {
        CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 2, 40);
        CQvnJParam root;
        j->Serialize(&root);
        c.poner(root);
        j->Deserialize(&root);
        SCOPED_TRACE(c.caso);
        c.comprobar(j);
    }
}

// The scripts' statistics, history and traits of a footballer travel with
// him in the saved game.
TEST_F(QvnJugadorSavedTest, ScriptObjectsSurviveASaveAndLoad)
{
    CLuaTestHost host;
    host.Start();
    ASSERT_EQ(host.Run("function QvnStats() return {data = {}} end "
                       "function EventLog() return {events = {}} end "
                       "function TraitList() return {names = {}} end"),
              "");
    auto read = [&](CQvnLuaSerializableObject* object, const std::string& path) {
        object->GetRef()->Push(host.L());
        lua_setglobal(host.L(), "obj");
        return host.Eval("obj" + path);
    };
    auto write = [&](CQvnLuaSerializableObject* object, const std::string& chunk) {
        object->GetRef()->Push(host.L());
        lua_setglobal(host.L(), "obj");
        ASSERT_EQ(host.Run(chunk), "");
    };
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugadorSaved, 4, 501);
    write(j->m_pStats, "obj.data.Goles = 12");
    write(j->m_pHistorial, "obj.events[1] = 'fichaje'");
    write(j->m_pTraits, "obj.names.Lider = true");
    CQvnJParam root;
    j->Serialize(&root);

    CQvnJugador* fresh = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugadorSaved, 4, 502);
    fresh->Deserialize(&root);
    EXPECT_EQ(read(fresh->m_pStats, ".data.Goles"), "12");
    EXPECT_EQ(read(fresh->m_pHistorial, ".events[1]"), "fichaje");
    EXPECT_EQ(read(fresh->m_pTraits, ".names.Lider"), "true");

    // A game saved without them keeps the footballer's own objects.
    CQvnJParam old;
    j->Serialize(&old);
    old.RemoveChild("stats");
    write(fresh->m_pStats, "obj.data.Goles = 3");
    fresh->Deserialize(&old);
    EXPECT_EQ(read(fresh->m_pStats, ".data.Goles"), "3");
}
