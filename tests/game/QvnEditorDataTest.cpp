// The editor folder's files on a two-club world: the exported players.txt
// and teams.xml line by line, a hand-edited import (one field only, an
// unknown club, a parent that is no number, a refused parent, an overlong
// name), names that the text tables could not quote, and a round trip.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"
#include "game/QvnMain.h"
#include "support/FileFixtures.h"

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QvnEditorDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        m_pA = AddClub(1001, "Club A & B", "Estadio <A>", "Villa A", 0);
        m_pB = AddClub(1002, "Club B", "Estadio B", "Villa B", 1);
        m_pB->m_tLayout.homeShirt.colA = CQvEColor(0xFF123456u);
        m_pB->m_tLayout.shieldColD = CQvEColor(0xFF0A0B0Cu);
        AddPlayer(7, "Ana \"La\"\tRo\nsa", false);
        AddPlayer(8, "Juvenil", true);
        AddPlayer(12, "Abcdefghij", false);
    }
    void TearDown() override { g_pQvnMain = nullptr; }
    CQvnEquipo* AddClub(int32_t id, const char* name, const char* stadium, const char* city, uint8_t division)
    {
        auto* club = new CQvnEquipo(id);
        club->m_sNombreLargo = name;
        club->m_sNombreEstadio = stadium;
        club->m_sCiudad = city;
        club->m_iPais = 1;
        club->m_uDivision = division;
        EXPECT_TRUE(QvnWorldPort().InsertEquipo(club));
        return club;
    }
    void AddPlayer(uint32_t id, const char* name, bool youth)
    {
        auto* player = new CQvnJugador;
        player->m_uId = id;
        player->m_sNombreL = name;
        player->m_sNombreC = name;
        player->m_bJuvenil = youth;
        EXPECT_TRUE(QvnWorldPort().InsertJugador(player));
    }

    CQvnMain m_main;
    CTempFolder m_tDir;
    CQvnEquipo* m_pA = nullptr;
    CQvnEquipo* m_pB = nullptr;
};

} // namespace

TEST_F(QvnEditorDataTest, TheExportWritesTheEditorFilesAsTheTextTablesAndAnXmlParserReadThem)
{
    ASSERT_TRUE(m_main.ExportPlayerNames(m_tDir.Program("players.txt").c_str()));
    // Ascending ids, youth left out; the double quote as an apostrophe, the tab and the line break as blanks.
    EXPECT_EQ(Read(m_tDir.Host("players.txt")), "00007\t\"Ana 'La' Ro sa\"\n00012\t\"Abcdefghij\"\n");

    ASSERT_TRUE(m_main.ExportTeamData(m_tDir.Program("teams.xml").c_str()));
    const std::string kGarments[9] = {"home_shirt", "home_shorts",  "home_socks",    "away_shirt",  "away_shorts",
                                      "away_socks", "keeper_shirt", "keeper_shorts", "keeper_socks"};
    std::string first = "<teams>\n<team id=\"01001\">\n\t<name>Club A &amp; B</name>\n"
                        "\t<stadium>Estadio &lt;A&gt;</stadium>\n\t<city>Villa A</city>\n\t<parent>0</parent>\n"
                        "\t<shield>\n\t\t<shield_frame>ShieldFrameAA</shield_frame>\n"
                        "\t\t<shield_background>ShieldBackgroundAA</shield_background>\n"
                        "\t\t<shield_border>ShieldBorderAA</shield_border>\n"
                        "\t\t<shield_template>ShieldTemplateAA</shield_template>\n"
                        "\t\t<col_a>ff0000</col_a>\n\t\t<col_b>00ff00</col_b>\n\t\t<col_c>0000ff</col_c>\n"
                        "\t\t<col_d>ffffff</col_d>\n\t</shield>\n\t<equipation>\n";
    for (const std::string& g : kGarments)
        first += "\t\t<player_" + g + "_col_a>ff0000</player_" + g + "_col_a>\n\t\t<player_" + g +
                 "_col_b>00ff00</player_" + g + "_col_b>\n\t\t<player_" + g + "_col_c>0000ff</player_" + g +
                 "_col_c>\n\t\t<player_" + g + "_template_file>KitPlayerTemplateAA</player_" + g + "_template_file>\n";
    first += "\t</equipation>\n</team>\n\n<team id=\"01002\">\n\t<name>Club B</name>\n";
    const std::string teams = Read(m_tDir.Host("teams.xml"));
    EXPECT_EQ(teams.substr(0, first.size()), first);
    EXPECT_NE(teams.find("\t\t<player_home_shirt_col_a>123456</player_home_shirt_col_a>\n"), std::string::npos);
    EXPECT_NE(teams.find("\t\t<col_d>0a0b0c</col_d>\n"), std::string::npos);
    EXPECT_EQ(teams.substr(teams.size() - 18), "</team>\n\n</teams>\n");
}

TEST_F(QvnEditorDataTest, AHandEditedFileChangesWhatItNamesWithinTheEditorsLimits)
{
    m_pB->m_iParent = 1001;
    const std::string longName(200, 'x');
    m_tDir.Write("teams.xml", "<teams>\n"
                              "<team id=\"01001\"><city>Nueva</city></team>\n"
                              "<team id=\"09999\"><name>Nadie</name></team>\n"
                              "<team id=\"01002\"><name>" +
                                  longName + "</name><parent>abc</parent><stadium>" + longName +
                                  "</stadium></team>\n</teams>\n");
    ASSERT_TRUE(m_main.ImportTeamData(m_tDir.Program("teams.xml").c_str()));
    EXPECT_STREQ(m_pA->m_sCiudad.c_str(), "Nueva");
    EXPECT_STREQ(m_pA->m_sNombreLargo.c_str(), "Club A & B") << "only the city was named";
    EXPECT_STREQ(m_pA->m_sNombreEstadio.c_str(), "Estadio <A>");
    EXPECT_EQ(m_pB->m_iParent, 0) << "a parent that is no number is none";
    EXPECT_EQ(m_pB->m_sNombreLargo.Length(), 13u);
    EXPECT_EQ(m_pB->m_sNombreEstadio.Length(), 15u);
    EXPECT_EQ(m_main.GetEquipo(9999), nullptr);

    // Parents: an existing club other than itself, never closing a cycle.
    struct SCase
    {
        const char* parent;
        int32_t stored;
    };
    m_pA->m_iParent = 1002;
    for (const SCase c : {SCase{"1002", 0}, SCase{"1001", 1001}, SCase{"5555", 1001}, SCase{"0", 0}})
    {
        m_tDir.Write("parent.xml",
                     std::string("<teams><team id=\"01002\"><parent>") + c.parent + "</parent></team></teams>");
        ASSERT_TRUE(m_main.ImportTeamData(m_tDir.Program("parent.xml").c_str()));
        EXPECT_EQ(m_pB->m_iParent, c.stored) << c.parent;
        m_pA->m_iParent = 0;
    }
    m_pA->m_iParent = 1002;
    m_tDir.Write("cycle.xml", "<teams><team id=\"01002\"><parent>1001</parent></team></teams>");
    ASSERT_TRUE(m_main.ImportTeamData(m_tDir.Program("cycle.xml").c_str()));
    EXPECT_EQ(m_pB->m_iParent, 0) << "1001's parent is 1002: a cycle";

    EXPECT_FALSE(m_main.ImportTeamData(m_tDir.Program("none.xml").c_str()));
    m_tDir.Write("broken.xml", "<teams><team id=");
    EXPECT_FALSE(m_main.ImportTeamData(m_tDir.Program("broken.xml").c_str()));
}

TEST_F(QvnEditorDataTest, ARoundTripKeepsNamesAndColours)
{
    ASSERT_TRUE(m_main.ExportPlayerNames(m_tDir.Program("players.txt").c_str()));
    ASSERT_TRUE(m_main.ExportTeamData(m_tDir.Program("teams.xml").c_str()));
    m_pA->m_sNombreLargo = "Otro";
    m_pB->m_tLayout.homeShirt.colA = CQvEColor(0xFF000001u);
    m_pB->m_tLayout.shieldColD = CQvEColor(0xFFFFFFFFu);
    m_main.GetJugador(12)->m_sNombreL = "Cambiado";
    ASSERT_TRUE(m_main.ImportTeamData(m_tDir.Program("teams.xml").c_str()));
    ASSERT_TRUE(m_main.ImportPlayerNames(m_tDir.Program("players.txt").c_str()));
    EXPECT_STREQ(m_pA->m_sNombreLargo.c_str(), "Club A & B");
    EXPECT_EQ(m_pB->m_tLayout.homeShirt.colA.ToARGB(), 0xFF123456u);
    EXPECT_EQ(m_pB->m_tLayout.shieldColD.ToARGB(), 0xFF0A0B0Cu) << "colour D as written";
    // The name that the file could not quote comes back as one entry; the next line is read as well.
    EXPECT_STREQ(m_main.GetJugador(7)->m_sNombreL.c_str(), "Ana 'La' Ro sa");
    EXPECT_STREQ(m_main.GetJugador(12)->m_sNombreL.c_str(), "Abcdefghij");
    EXPECT_STREQ(m_main.GetJugador(12)->m_sNombreC.c_str(), "Abc");
    EXPECT_STREQ(m_main.GetJugador(8)->m_sNombreL.c_str(), "Juvenil");
}
