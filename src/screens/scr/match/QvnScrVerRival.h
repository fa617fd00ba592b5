#pragma once
// The rival-scouting screen: the next opponent's starting eleven in a table,
// each player's circle on the Lua half's pitch while his row is under the
// mouse, and the technical staff's reports on the rival players to watch, as
// many as the staff's quality allows. One object per name: Scr_VerRival
// from the menu, Scr_VerRivalPrevio before a match, Scr_VerRivalPartido
// during one.
#include <cstdint>
#include <vector>

#include "screens/frame/QvnUIScreen.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnUITabla;

class CQvnScrVerRival : public CQvnUIScreen
{
public:
    // One object per name: Scr_VerRival, Scr_VerRivalPartido or Scr_VerRivalPrevio.
    explicit CQvnScrVerRival(const char* name);

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }

    // The table's "change_over" and the screen's "enter_player" and "exit_player" (user data: the screen).
    static void OnChangeOver(CQvEUIElement* sender, void* screen);
    static void OnEnterPlayer(CQvEUIElement* sender, void* screen);
    static void OnExitPlayer(CQvEUIElement* sender, void* screen);

    // The scouting level of a staff quality (0 to 1): a fifth of it, 0 to 4.
    static int32_t ScoutingLevel(float calidad);
    // The kinds of report (0 to 4) a level leaves, in ascending order, drawn with the engine's generator.
    static std::vector<int32_t> ChooseReports(int32_t level);
    // The candidates ranked for a kind of report, best first: shuffled, then ordered by the kind's keys.
    static std::vector<CQvnJugador*> RankCandidates(int32_t kind, std::vector<CQvnJugador*> candidates,
                                                    CQvnEquipo* rival);
    // Whether a ranks above b in a kind of report.
    static bool RanksAbove(int32_t kind, CQvnJugador* a, CQvnJugador* b, CQvnEquipo* rival);

    CQvnUITabla* m_pTabla = nullptr;

private:
    CQvnEquipo* Rival() const;
    void RaiseReports(CQvnUser* user, CQvnEquipo* rival);
};
