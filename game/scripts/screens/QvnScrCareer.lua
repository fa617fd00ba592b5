-- The Lua halves of the managers' career screens: the profiles page (every
-- manager profile with his careers, seasons, matches and titles), the
-- manager's history (his current club and season first, then each season of
-- his career with its club and places) and the game-over page (the career
-- that ended, as the history shows it). The program halves add the back
-- button and the animations.
require("QvnMatchDayUI")

local M = MatchDayUI
local T = M.T

-- Titles: the track record counts each competition won.
local function Titles(profile)
    local n = 0
    for _, count in pairs(profile.trackRecord or {}) do
        n = n + count
    end
    return n
end

-- A profile's seasons over all his careers, and their matches won, drawn and lost.
local function Totals(profile)
    local seasons, won, drawn, lost = 0, 0, 0, 0
    for i = 0, (profile.numCycles or 0) - 1 do
        local cycle = profile:GetCycle(i)
        for _, season in ipairs(cycle and cycle.seasons or {}) do
            seasons = seasons + 1
            won = won + (season.wonMatches or 0)
            drawn = drawn + (season.drawnMatches or 0)
            lost = lost + (season.lostMatches or 0)
        end
    end
    return seasons, won, drawn, lost
end

local function Heading(screen, key)
    local heading = M.Label(screen, 160, 120, string.upper(T(key)), 40, M.WHITE, "LatoBlack")
    heading.name = "heading"
    return heading
end

-- --- The profiles page ----------------------------------------------------------------------

local PROFILE_COLUMNS = {
    { "SCR_PERFILES_COL_NOMBRE", 24 }, { "SCR_PERFILES_COL_CARRERAS", 600 }, { "SCR_PERFILES_COL_TEMPORADAS", 760 },
    { "SCR_PERFILES_COL_GANADOS", 940 }, { "SCR_PERFILES_COL_EMPATADOS", 1080 },
    { "SCR_PERFILES_COL_PERDIDOS", 1220 }, { "SCR_PERFILES_COL_TITULOS", 1360 },
}

local Perfiles = UI.Screen("Scr_Perfiles")

function Perfiles:Init()
    local screen = qvn.GetScreen("Scr_Perfiles")
    if not screen then
        return
    end
    Heading(screen, "SCR_PERFILES_TITULO")
    local profiles = Profile.GetProfiles() or {}
    local frame = UITableFrame.New(160, 200, 1600, 760, T("SCR_PERFILES_LISTA"))
    frame.name = "perfiles_lista"
    screen:AddElement(frame)
    if #profiles == 0 then
        local none = M.Label(frame, 24, 60, T("SCR_PERFILES_NINGUNO"), 22, M.GREY)
        none.name = "perfiles_ninguno"
        return
    end
    for _, column in ipairs(PROFILE_COLUMNS) do
        M.Label(frame, column[2], 50, T(column[1]), 16, M.BLUE)
    end
    for i, profile in ipairs(profiles) do
        local y = 50 + i * 40
        if y > 720 then
            break
        end
        local seasons, won, drawn, lost = Totals(profile)
        local values = { profile.name or "", profile.numCycles or 0, seasons, won, drawn, lost, Titles(profile) }
        for c, column in ipairs(PROFILE_COLUMNS) do
            local label = M.Label(frame, column[2], y, tostring(values[c]), 20, c == 1 and M.WHITE or M.GREY,
                c == 1 and "LatoBlack" or nil)
            if c == 1 then
                label.name = "perfil_" .. i
            end
        end
    end
end

-- --- The manager's history --------------------------------------------------------------------

-- The ranks a season kept in its competitions: "1.º" for each place, the league's place first.
local function Places(season)
    local parts = {}
    if season.leagueRank ~= nil and season.leagueRank >= 0 then
        parts[#parts + 1] = string.format(T("SCR_HISTORIAL_PUESTO_LIGA"), season.leagueRank + 1)
    end
    for key, rank in pairs(season.champRank or {}) do
        if rank == 0 then
            parts[#parts + 1] = string.format(T("SCR_HISTORIAL_CAMPEON"), M.CompetitionName(key))
        end
    end
    return table.concat(parts, "   ")
end

-- The career of the current user: his club and the season now, then every season of his current career.
local function Career(screen, y)
    local user = qvn.GetCurrentUser()
    local equipo = user and user.equipo
    local calendario = qvn.Calendario()
    local now = calendario and calendario.temporada or 0
    local current = UITableFrame.New(160, y, 1600, 170, T("SCR_HISTORIAL_ACTUAL"))
    current.name = "historial_actual"
    screen:AddElement(current)
    local club = M.Label(current, 24, 60, M.ClubName(equipo), 32, M.WHITE, "LatoBlack")
    club.name = "historial_club"
    local season = M.Label(current, 24, 110, string.format(T("SCR_HISTORIAL_TEMPORADA"), now, now + 1), 22, M.GREY)
    season.name = "historial_temporada"
    if user then
        local line = string.format(T("SCR_HISTORIAL_PARTIDOS"), user.partidosJugados or 0, user.partidosGanados or 0,
            user.partidosEmpatados or 0, user.partidosPerdidos or 0)
        M.Label(current, 700, 110, line, 22, M.GREY)
    end

    local profile = user and user.profile
    local cycle = profile and profile.currentCycle
    local seasons = cycle and cycle.seasons or {}
    local list = UITableFrame.New(160, y + 200, 1600, 560, T("SCR_HISTORIAL_TEMPORADAS"))
    list.name = "historial_temporadas"
    screen:AddElement(list)
    local row = 0
    -- The newest season first.
    for i = #seasons, 1, -1 do
        local s = seasons[i]
        local ly = 56 + row * 40
        if ly > 520 then
            break
        end
        local when = string.format(T("SCR_HISTORIAL_TEMPORADA"), s.season or 0, (s.season or 0) + 1)
        local label = M.Label(list, 24, ly, when, 20, M.WHITE, "LatoBlack")
        label.name = "historial_temporada_" .. row
        M.Label(list, 320, ly, M.ClubName(s.team), 20, M.WHITE)
        local record = string.format(T("SCR_HISTORIAL_BALANCE"), s.wonMatches or 0, s.drawnMatches or 0,
            s.lostMatches or 0)
        M.Label(list, 800, ly, record, 20, M.GREY)
        M.Label(list, 1080, ly, Places(s), 20, M.BLUE)
        row = row + 1
    end
    if row == 0 then
        M.Label(list, 24, 56, T("SCR_HISTORIAL_SIN_TEMPORADAS"), 20, M.GREY)
    end
end

local Historial = UI.Screen("Scr_HistorialManager")

function Historial:Init()
    local screen = qvn.GetScreen("Scr_HistorialManager")
    if not screen then
        return
    end
    Heading(screen, "SCR_NAV_HIST_MANAGER")
    Career(screen, 200)
end

-- --- The end of a career ------------------------------------------------------------------------

local GameOver = UI.Screen("Scr_GameOver")

function GameOver:Init()
    local screen = qvn.GetScreen("Scr_GameOver")
    if not screen then
        return
    end
    Heading(screen, "SCR_GAMEOVER_TITULO")
    Career(screen, 200)
end
