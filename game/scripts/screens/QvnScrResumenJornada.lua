-- The match-day summary's Lua half: after a league round of the manager's
-- club, the round's results of his group on the left and the group's table
-- after the round on the right, each in a table frame, his club in blue.
-- The program half plays the music and the animations; the navigation bar's
-- continue button goes on with the day.
require("QvnMatchDayUI")

local M = MatchDayUI
local T = M.T

local Scr = UI.Screen("Scr_ResumenJornada")

-- The round just played: the latest week of the group whose first match has been played.
local function PlayedWeek(liga, group)
    local week = math.max(1, liga:GetCurrentWeek(group.division, group.group) or 1)
    local partidos = liga:GetPartidos(group.division, group.group, week) or {}
    if week > 1 and (not partidos[1] or partidos[1].estado ~= 5) then
        week = week - 1
        partidos = liga:GetPartidos(group.division, group.group, week) or {}
    end
    return week, partidos
end

-- A frame with its title, added to the screen.
local function Frame(screen, name, x, y, width, height, title)
    local frame = UITableFrame.New(x, y, width, height, title)
    frame.name = name
    screen:AddElement(frame)
    return frame
end

local function IsMine(equipo, mine)
    return equipo and mine and equipo.id == mine.id
end

function Scr:Init()
    local screen = qvn.GetScreen("Scr_ResumenJornada")
    local mine = qvn.GetCurrentEquipo()
    local liga = mine and Liga.Get(mine.pais)
    local group = liga and mine and liga:GetGroup(mine)
    if not screen or not group then
        return
    end
    local week, partidos = PlayedWeek(liga, group)
    local heading = M.Label(screen, 160, 120, string.upper(T("SCR_NAV_RESUMEN_JORNADA")), 40, M.WHITE, "LatoBlack")
    heading.name = "resumen_titulo"

    local results = Frame(screen, "resumen_resultados", 160, 200, 700, 760,
        string.format(T("SCR_RESULTADOS_JORNADA"), week))
    for i, partido in ipairs(partidos) do
        local home, away = partido.equipoLocal, partido.equipoVisitante
        local colour = (IsMine(home, mine) or IsMine(away, mine)) and M.BLUE or M.WHITE
        local y = 50 + (i - 1) * 44
        local homeLabel = M.Label(results, 330, y, M.ClubName(home), 20, colour)
        homeLabel.relPos = { 330 - homeLabel.width, y }
        local score = partido.estado == 5 and M.Score(partido) or "-"
        local scoreLabel = M.Label(results, 365, y, score, 20, colour, "LatoBlack", true)
        scoreLabel.name = "resumen_resultado_" .. i
        M.Label(results, 400, y, M.ClubName(away), 20, colour)
    end

    local columns = { { "SCR_CLASIFICACION_PJ", "playedMatches" }, { "SCR_CLASIFICACION_GF", "goalsFor" },
        { "SCR_CLASIFICACION_GC", "goalsAgainst" }, { "SCR_CLASIFICACION_PTS", "points" } }
    local standings = Frame(screen, "resumen_clasificacion", 900, 200, 860, 760, T("SCR_NAV_CLASIFICACION"))
    M.Label(standings, 70, 44, T("SCR_CLASIFICACION_EQUIPO"), 16, M.BLUE)
    for c, column in ipairs(columns) do
        M.Label(standings, 520 + (c - 1) * 80, 44, T(column[1]), 16, M.BLUE)
    end
    local rows = liga:GetClasificacion(group.division, group.group, week) or {}
    for i, fila in ipairs(rows) do
        local y = 44 + i * 32
        if y > 720 then
            break
        end
        local colour = IsMine(fila.team, mine) and M.BLUE or M.WHITE
        M.Label(standings, 24, y, tostring(i), 18, colour, "LatoBlack")
        local club = M.Label(standings, 70, y, M.ClubName(fila.team), 18, colour)
        club.name = "resumen_fila_" .. i
        for c, column in ipairs(columns) do
            M.Label(standings, 520 + (c - 1) * 80, y, tostring(fila[column[2]] or 0), 18, colour)
        end
    end
end
