// A game played through the program's window as a user plays it, for the
// season's tests and benchmark: a new game from the title, the day loop's
// screens left with their continue button, match days simulated from the
// pre-match screen with the assistant's stopping notices mended, the hub's
// menus, saving into a slot, quitting and loading through the screens. Only
// the driver's input; never a call into the game.
#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/ScreenDriver.h"

namespace qvapp {

using namespace std::chrono_literals;

// What a run of match days met.
struct SDays
{
    std::map<std::string, int> screens;
    int matches = 0;
    bool seasonEnded = false, nextSeason = false;
    std::string stuck;
    SShot endOfSeason; // the end-of-season screen as it first settled
};

// The program on a private display, played through its window.
class CSeasonGame
{
public:
    explicit CSeasonGame(const char* program, int width = 960, int height = 540)
        : m_tDisplay(width, height), m_tDriver(m_tDisplay, program ? program : ""), m_iWidth(width), m_iHeight(height)
    {
    }

    bool Ready() { return m_tDisplay.Ready(); }

    bool Unlocked(std::chrono::seconds limit = 60s)
    {
        return !m_tDriver.WaitFor([](const SScreenReport& r) { return r.valid && !r.locked; }, limit).locked;
    }

    // The screen current, settled and taking clicks.
    bool At(const std::string& screen, std::chrono::seconds limit = 120s)
    {
        return m_tDriver.WaitFor([&](const SScreenReport& r) { return r.Settled(screen) && !r.locked; }, limit)
            .Settled(screen);
    }

    // A click on a named element once it shows and the screen takes clicks.
    bool Press(const std::string& name, size_t index = 0, std::chrono::seconds limit = 30s)
    {
        if (!m_tDriver.WaitForElement(name, limit, index) || !Unlocked())
            return false;
        return m_tDriver.Click(name, index);
    }

    // An element that has stopped moving (windows slide in).
    std::optional<SReportedElement> Steady(const std::string& name, std::chrono::seconds limit = 20s)
    {
        std::optional<SReportedElement> e = m_tDriver.WaitForElement(name, limit);
        for (int i = 0, still = 0; i < 80 && e && still < 3; ++i)
        {
            std::this_thread::sleep_for(250ms);
            const std::optional<SReportedElement> now = m_tDriver.Report().Find(name);
            still = now && now->x == e->x && now->y == e->y ? still + 1 : 0;
            e = now;
        }
        return e;
    }

    // The title, a new game for one manager at the first club of the manager mode's sorted list, and the day
    // loop's screens left with their continue button up to his first match day. Empty, or the step that failed.
    std::string NewGame()
    {
        if (!m_tDriver.Prepare(m_iWidth, m_iHeight))
            return "the game's folder was not copied";
        if (!m_tDriver.Start(7200))
            return "the window did not open";
        if (!At("Scr_PantallaInicio", 180s))
            return "the title did not show";
        if (!Press("btn_nueva_partida") || !m_tDriver.WaitForScreen("Scr_NuevaPartida", 180s))
            return "no new-game screen, on " + m_tDriver.Report().screen;
        if (!m_tDriver.WaitForElement("fila_equipo_0", 60s) || !Press("manager_button"))
            return "no manager mode";
        // The manager mode's lists come sorted once the switch has settled: the same first club on every run.
        m_tDriver.Settle(10);
        Unlocked();
        std::this_thread::sleep_for(2s);
        if (!m_tDriver.WaitForElement("fila_equipo_0", 30s) || !m_tDriver.Drag("fila_equipo_0", "TablaSlot1"))
            return "the club not dragged into the slot";
        if (!m_tDriver.WaitForElement("ProfileManager", 30s) || !m_tDriver.Click("perfil_nombre"))
            return "no profile manager";
        m_tDriver.Type("eva");
        if (!m_tDriver.Click("perfil_crear"))
            return "no profile's create button";
        const SScreenReport created = m_tDriver.WaitFor(
            [](const SScreenReport& r) {
                return !r.Find("ProfileManager") && r.Find("NavContinue") && r.Find("NavContinue")->enabled;
            },
            60s);
        // The club the manager took, as his slot names it.
        if (const std::optional<SReportedElement> club = created.Find("club_slot_0"))
            m_sClub = club->caption;
        if (!created.Find("NavContinue") || !m_tDriver.Click("NavContinue"))
            return "no continue once the profile was made";
        if (!m_tDriver.ContinueUntil("Scr_DiaPartido", 600s))
            return "no match day's hub, on " + m_tDriver.Report().screen;
        return {};
    }

    // A notice of the assistant that stops the day: pointed at, it opens; its action mends what it asks, or its
    // way to the screen where that is done. False when none shows.
    bool MendNotice(const SScreenReport& r)
    {
        std::optional<SReportedElement> notice = r.Find("sip_stopper");
        if (!notice)
            return false;
        m_tDriver.MoveTo(notice->CentreX(), notice->y + 6);
        std::this_thread::sleep_for(800ms);
        // Its own buttons follow it in the report, up to the next message (whose buttons are named alike).
        const SScreenReport now = m_tDriver.Report();
        std::vector<SReportedElement> own;
        bool in = false;
        for (const SReportedElement& e : now.elements)
        {
            if (e.name == "sip_stopper" || e.name == "sip_message")
            {
                if (in)
                    break;
                in = e.name == "sip_stopper";
            }
            else if (in)
                own.push_back(e);
        }
        for (const char* button : {"sip_action", "sip_goto", "sip_close"})
        {
            const auto b = std::find_if(own.begin(), own.end(),
                                        [&](const SReportedElement& e) { return e.name == button && e.enabled; });
            if (b != own.end())
            {
                m_tDriver.ClickAt(b->CentreX(), b->CentreY());
                ++m_mNotices[button];
                m_tDriver.Settle(10);
                return true;
            }
        }
        return false;
    }

    // From the current screen the day loop played as a user plays it: the hub's play button, the whole match
    // simulated from the pre-match screen, every other screen left with its continue button, until the hub has
    // come back `matchDays` times (0: to the first match day of the next season) or `limit` has passed.
    SDays Play(int matchDays, std::chrono::minutes limit)
    {
        SDays days;
        std::string last;
        int hubs = 0, sameState = 0;
        std::string state;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && m_tDriver.Ended() < 0)
        {
            const SScreenReport r = m_tDriver.WaitFor(
                [](const SScreenReport& now) {
                    return now.valid && !now.locked && now.pending == "-" && !now.switching;
                },
                180s);
            if (!r.valid || r.locked || r.switching || r.pending != "-")
            {
                days.stuck = "never settled on " + r.screen;
                break;
            }
            if (r.screen != last)
            {
                ++days.screens[r.screen];
                if (r.screen == "Scr_FinalTemporada" && !days.seasonEnded)
                {
                    days.seasonEnded = true;
                    std::this_thread::sleep_for(2s);
                    days.endOfSeason = m_tDriver.Shot();
                }
                if (r.screen == "Scr_DiaPartido" && !last.empty())
                    ++hubs;
                last = r.screen;
            }
            // The same screen and elements over many moves: nothing the run does takes it on.
            const std::string now = r.screen + Shown(r);
            sameState = now == state ? sameState + 1 : 0;
            state = now;
            if (sameState > 40)
            {
                days.stuck = "no way on from " + r.screen + ":" + Shown(r);
                break;
            }
            if (MendNotice(r))
                continue;
            if (r.Find("dialog_ok"))
                m_tDriver.Click("dialog_ok");
            else if (r.Find("sip_ok"))
                m_tDriver.Click("sip_ok");
            else if (r.screen == "Scr_DiaPartido")
            {
                if (matchDays > 0 ? hubs >= matchDays : days.seasonEnded && days.screens.count("Scr_Pretemporada"))
                {
                    days.nextSeason = days.seasonEnded;
                    break;
                }
                m_tDriver.Click("btn_jugar");
            }
            else if (r.screen == "Scr_PrevioPartido" && r.Find("btn_resultado_fin"))
            {
                m_tDriver.Click("btn_resultado_fin");
                ++days.matches;
            }
            else if (r.Find("NavContinue") && r.Find("NavContinue")->enabled)
                m_tDriver.Click("NavContinue");
            else if (r.Find("NavBack"))
                m_tDriver.Click("NavBack");
            else
                m_tDriver.Key(XK_space);
            m_tDriver.Settle(6);
            if (m_tPause.count() > 0)
                std::this_thread::sleep_for(m_tPause);
        }
        if (days.stuck.empty() && std::chrono::steady_clock::now() >= end)
            days.stuck = "out of time on " + m_tDriver.Report().screen;
        return days;
    }

    // The hub's switch button to a screen: the training menu's seven, the squad's five, the competitions'
    // four and the management's five, in the menus' order.
    bool GoTo(size_t switchButton, const std::string& screen)
    {
        if (!At("Scr_DiaPartido"))
            return false;
        // A click while the hub's panels still slide in can miss its button: clicked again, as a user does.
        for (int i = 0; i < 3; ++i)
        {
            if (Press("swap_screen", switchButton) && At(screen, 30s))
                return true;
            const SScreenReport r = m_tDriver.Report();
            if (!r.Settled("Scr_DiaPartido"))
                break; // on its way: not clicked again
        }
        return At(screen);
    }

    // Back to the hub with the navigation bar's menu button.
    bool BackToTheHub()
    {
        for (int i = 0; i < 4 && !m_tDriver.Report().Settled("Scr_DiaPartido"); ++i)
        {
            Unlocked();
            if (!m_tDriver.Click("NavMenu"))
                m_tDriver.Key(XK_Escape);
            m_tDriver.WaitFor([](const SScreenReport& r) { return r.Settled("Scr_DiaPartido"); }, 20s);
        }
        return At("Scr_DiaPartido");
    }

    fs::path Saves() const { return m_tDriver.Folder() / "home" / "Documents" / "Qvendo Games" / "Qvendo"; }

    // The hub's save button, a new slot with the name offered; the slot's file, empty when none was written.
    fs::path SaveIntoNewSlot(const char* name)
    {
        std::set<fs::path> before;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(Saves(), ec))
            before.insert(f.path());
        if (!At("Scr_DiaPartido") || !Press("btn_guardar") || !At("Scr_SavePartida", 60s) || !Press("savegame_new") ||
            !m_tDriver.WaitForElement("savegame_dialog", 30s))
            return {};
        // The name offered counts the slots: a name of the run's own, typed over it.
        m_tDriver.Type(name);
        if (!Press("savegame_ok"))
            m_tDriver.Key(XK_Return);
        if (!At("Scr_DiaPartido", 60s))
            return {};
        for (const auto& f : fs::directory_iterator(Saves(), ec))
            if (!before.count(f.path()) && f.path().filename().string().rfind("slot", 0) == 0)
                return f.path();
        return {};
    }

    // The hub's quit button, its confirmation, then the title's quit: the program ends by itself.
    int QuitThroughTheScreens()
    {
        if (!At("Scr_DiaPartido") || !Press("btn_salir") || !Press("dialog_ok", 0, 30s) ||
            !At("Scr_PantallaInicio", 120s) || !Press("btn_salir"))
            return -1;
        const auto end = std::chrono::steady_clock::now() + 120s;
        while (m_tDriver.Ended() < 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100ms);
        return m_tDriver.Ended();
    }

    // The program started again from the run command, up to its title. Empty, or the step that failed.
    std::string StartAgain()
    {
        if (!m_tDriver.Start(7200))
            return "the window did not open again";
        if (!At("Scr_PantallaInicio", 180s))
            return "the title did not show again";
        return {};
    }

    // The program started again from the run command, the slot loaded from the title's load screen, and the
    // day loop's screens left up to the hub. Empty, or the step that failed.
    std::string Load(size_t slot)
    {
        if (const std::string failed = StartAgain(); !failed.empty())
            return failed;
        if (!m_tDriver.Report().Find("btn_continuar"))
            return "no saved game to continue";
        // A click while the title's menu still comes in may go unseen: clicked again, as a user does.
        for (int i = 0; i < 4; ++i)
            if (Press("btn_cargar") && At("Scr_LoadPartida", 15s))
                break;
        if (!At("Scr_LoadPartida", 60s))
            return "no load screen, on " + m_tDriver.Report().screen;
        if (!Press("savegame_slot" + std::to_string(slot)))
            return "no slot " + std::to_string(slot);
        if (!m_tDriver.ContinueUntil("Scr_DiaPartido", 600s))
            return "no hub after the load, on " + m_tDriver.Report().screen;
        return {};
    }

    // The program started again from the run command and the title's continue pressed: the last game played
    // loads, and the day loop's screens are left up to the hub. Empty, or the step that failed.
    std::string Continue()
    {
        if (const std::string failed = StartAgain(); !failed.empty())
            return failed;
        // A click while the title's menu still comes in may go unseen: clicked again, as a user does, but only
        // while the title goes on drawing frames (a game being loaded stops them).
        for (int i = 0; i < 4; ++i)
        {
            if (!Press("btn_continuar"))
                return "no continue on the title";
            const unsigned frame = m_tDriver.Report().frame;
            const SScreenReport r = m_tDriver.WaitFor(
                [&](const SScreenReport& now) { return !now.Settled("Scr_PantallaInicio") || now.frame > frame + 100; },
                60s);
            if (!r.Settled("Scr_PantallaInicio"))
                break;
        }
        if (!m_tDriver.ContinueUntil("Scr_DiaPartido", 600s))
            return "no hub after continuing, on " + m_tDriver.Report().screen;
        return {};
    }

    // What the trace says went wrong in the program's runs: empty when nothing did.
    std::string TraceErrors() const
    {
        std::string found;
        const std::string trace = m_tDriver.Trace();
        for (const char* error : {"Generando DUMP", "Termina la aplicaci", "Event Leak", "Lua> ERROR", "XTRAP"})
            if (trace.find(error) != std::string::npos)
                found += std::string(found.empty() ? "" : ", ") + error;
        // A picture an element of any screen opened asked for and no atlas has: each one named.
        for (size_t at = trace.find("Imagen no encontrada"); at != std::string::npos;
             at = trace.find("Imagen no encontrada", at + 1))
            found += std::string(found.empty() ? "" : ", ") + trace.substr(at, trace.find('\n', at) - at);
        return found;
    }

    CPrivateDisplay m_tDisplay;
    CScreenDriver m_tDriver;
    int m_iWidth, m_iHeight;
    // The manager's club as the new game's slot showed it; empty before `NewGame`.
    std::string m_sClub;
    std::map<std::string, int> m_mNotices;
    // A wait after each step of the day loop's screens: a slower player.
    std::chrono::milliseconds m_tPause{0};
};

} // namespace qvapp
