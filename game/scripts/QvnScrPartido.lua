-- The Lua halves of the match day: the hub, the pre-match screen, half time
-- and full time. The program builds the menus, the formations and the
-- buttons; these add the match's heading, its score and its scorers.
require("QvnMatchDayUI")

local M = MatchDayUI

local function CurrentMatch()
    return Partido.GetCurrent()
end

-- The competition's name of a match, in capitals.
local function CompetitionLine(partido)
    return partido and M.CompetitionName(partido.competicion) or ""
end

-- The hub: the coming match under the menus' centre.
local Hub = UI.Screen("Scr_DiaPartido")

function Hub:Init()
    local screen = qvn.GetScreen("Scr_DiaPartido")
    local partido = CurrentMatch()
    if not screen or not partido then
        return
    end
    local line = M.ClubName(partido.equipoLocal) .. "  -  " .. M.ClubName(partido.equipoVisitante)
    local next = M.Label(screen, 960, 120, line, 26, M.WHITE, "LatoBlack", true)
    next.name = "proximo_partido"
    M.Label(screen, 960, 156, CompetitionLine(partido), 18, M.GREY, nil, true)
end

local Pre = UI.Screen("Scr_PrevioPartido")

function Pre:Init()
    local partido = CurrentMatch()
    M.MatchHeading(qvn.GetScreen("Scr_PrevioPartido"), partido, CompetitionLine(partido), false)
end

local Half = UI.Screen("Scr_MitadPartido")

function Half:Init()
    local screen = qvn.GetScreen("Scr_MitadPartido")
    local partido = CurrentMatch()
    if not partido then
        return
    end
    local estado = partido.estado
    local key = (estado == 2 or estado == 3) and "SCR_MITAD_PARTIDO_PRORROGA" or "SCR_MITAD_PARTIDO_DESCANSO"
    M.MatchHeading(screen, partido, M.T(key), true)
    M.Scorers(screen, partido)
end

local Full = UI.Screen("Scr_FinalPartido")

function Full:Init()
    local screen = qvn.GetScreen("Scr_FinalPartido")
    local partido = CurrentMatch()
    if not partido then
        return
    end
    M.MatchHeading(screen, partido, M.T("SCR_FINAL_PARTIDO_FINAL"), true)
    M.Scorers(screen, partido)
end
