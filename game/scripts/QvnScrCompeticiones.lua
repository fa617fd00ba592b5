-- The Lua halves of the competition screens: the calendar, the results and
-- the standings, and the milestone screens the day loop shows between
-- matches (start of a league, clubs in the competitions, end of a
-- competition, end of the season, promotion, draw).
require("QvnMatchDayUI")

local M = MatchDayUI
local T = M.T

-- The manager's club, its league and its group there.
local function ManagersLeague()
    local equipo = qvn.GetCurrentEquipo()
    local liga = Liga.Get()
    local group = liga and equipo and liga:GetGroup(equipo)
    return equipo, liga, group
end

-- A week's fixture line: "HOME 2 - 1 AWAY", or "HOME - AWAY" before it is played.
local function FixtureLine(partido)
    local home, away = M.ClubName(partido.equipoLocal), M.ClubName(partido.equipoVisitante)
    if partido.estado == 5 then
        return home .. "  " .. M.Score(partido) .. "  " .. away
    end
    return home .. "  -  " .. away
end

-- --- The calendar: the manager's league fixtures week by week --------------------------------

local Calendario = UI.Screen("Scr_Calendario")

function Calendario:Init()
    local screen = qvn.GetScreen("Scr_Calendario")
    local equipo, liga, group = ManagersLeague()
    if not screen or not group then
        return
    end
    M.Label(screen, 160, 150, T("SCR_CALENDARIO_TITULO"), 30, M.WHITE, "LatoBlack")
    local shown = 0
    for week = 1, 60 do
        local partidos = liga:GetPartidos(group.division, group.group, week)
        if not partidos then
            break
        end
        for _, partido in ipairs(partidos) do
            local home, away = partido.equipoLocal, partido.equipoVisitante
            if (home and home.id == equipo.id) or (away and away.id == equipo.id) then
                local column, row = math.floor(shown / 19), shown % 19
                local date = partido.date and partido.date.text or ""
                local label = M.Label(screen, 160 + column * 800, 210 + row * 34,
                    string.format("%2d  %s  %s", week, date, FixtureLine(partido)), 18, M.GREY)
                label.name = "calendario_" .. week
                shown = shown + 1
            end
        end
    end
end

-- --- The results: the current week of the manager's group ----------------------------------

local Resultados = UI.Screen("Scr_Resultados")

function Resultados:Init()
    local screen = qvn.GetScreen("Scr_Resultados")
    local _, liga, group = ManagersLeague()
    if not screen or not group then
        return
    end
    local week = liga:GetCurrentWeek(group.division, group.group) or 1
    -- The last week with a played match: the current one until its first match is played.
    local partidos = liga:GetPartidos(group.division, group.group, week) or {}
    if week > 1 and partidos[1] and partidos[1].estado ~= 5 then
        week = week - 1
        partidos = liga:GetPartidos(group.division, group.group, week) or {}
    end
    M.Label(screen, 160, 150, string.format(T("SCR_RESULTADOS_JORNADA"), week), 30, M.WHITE, "LatoBlack")
    for i, partido in ipairs(partidos) do
        local label = M.Label(screen, 960, 210 + (i - 1) * 40, FixtureLine(partido), 22, M.GREY, nil, true)
        label.name = "resultado_" .. i
    end
end

-- --- The standings: the table of a group after a week --------------------------------------

local Clasificacion = UI.Screen("Scr_Clasificacion")

-- The choice: the manager's own group, the last week played, until the filters change it.
function Clasificacion:Init()
    local screen = qvn.GetScreen("Scr_Clasificacion")
    local _, liga, group = ManagersLeague()
    self.liga, self.division, self.group = liga, group and group.division or 0, group and group.group or 0
    self.week = group and liga:GetCurrentWeek(self.division, self.group) or 0
    if not screen then
        return
    end
    -- The group's top scorers open from its table.
    UI.OpenerButton(screen, "abrir_goleadores", 1500, 104, T("SCR_NAV_GOLEADORES"),
        "Scr_Goleadores")
    if self.clasificacion then
        self.clasificacion.relPos = { 319, 200 }
    end
    -- The division filter of the manager's league.
    local main = UIBoxFilter.New(6)
    main.name = "filtro_division"
    for d = 1, 3 do
        if liga and liga:GetGroup(d - 1, 0) then
            main:AddOption(T("SCR_MAPA_EQUIPOS_DIVISION_" .. d))
        end
    end
    main.selected = self.division
    main.relPos = { 319, 130 }
    main.OnChangeValue = function()
        self.division, self.group = main.selected, 0
        screen:ExecuteCallback("OnChangeRank")
    end
    screen:AddElement(main)
    self.mainFilter = main
    -- The week: one back or on.
    local week = UIElement.New(1300, 130, 300, 50, "")
    week.name = "filtro_jornada"
    week.enabled = true
    local caption = M.Label(week, 150, 12, "", 22, M.WHITE, "LatoBlack")
    local function Show()
        caption.caption = string.format(T("SCR_RESULTADOS_JORNADA"), self.week)
        caption:ResizeToCaption()
        caption.relPos = { 150 - caption.width / 2, 12 }
    end
    for _, step in ipairs({ -1, 1 }) do
        local button = UIBoxButton.New("", false, false, step < 0 and EIcon.E_PREV or EIcon.E_NEXT)
        button.name = step < 0 and "jornada_anterior" or "jornada_siguiente"
        button.relPos = { step < 0 and 0 or 300 - button.width, 0 }
        button.OnClick = function()
            self.week = math.max(0, self.week + step)
            Show()
            screen:ExecuteCallback("OnChangeRank")
        end
        week:AddElement(button)
    end
    Show()
    screen:AddElement(week)
    self.weekFilter = week
    screen:ExecuteCallback("OnChangeRank")
end

function Clasificacion:GetSelectedGroup()
    return self.liga and self.liga:GetGroup(self.division or 0, self.group or 0)
end

function Clasificacion:GetSelectedWeek()
    return self.week or 0
end

local COLUMNS = {
    { "SCR_CLASIFICACION_PJ", "playedMatches" }, { "SCR_CLASIFICACION_PG", "wonMatches" },
    { "SCR_CLASIFICACION_PE", "drawnMatches" }, { "SCR_CLASIFICACION_PP", "lostMatches" },
    { "SCR_CLASIFICACION_GF", "goalsFor" }, { "SCR_CLASIFICACION_GC", "goalsAgainst" },
    { "SCR_CLASIFICACION_PTS", "points" },
}

UI.TableFills.TableFillHeader.CQvnUITablaDescClasificacion = function(tabla)
    M.Label(tabla, 90, 8, T("SCR_CLASIFICACION_EQUIPO"), 16, M.BLUE)
    for i, column in ipairs(COLUMNS) do
        M.Label(tabla, 700 + (i - 1) * 80, 8, T(column[1]), 16, M.BLUE)
    end
end

UI.TableFills.TableFillRow.CQvnUITablaDescClasificacion = function(row, element, isRow, fila, week)
    if not isRow or not fila then
        return
    end
    element.name = "fila_clasificacion_" .. row
    local equipo = fila.team
    local mine = qvn.GetCurrentEquipo()
    local colour = (mine and equipo and mine.id == equipo.id) and M.BLUE or M.WHITE
    M.Label(element, 20, 8, tostring(row + 1), 18, colour, "LatoBlack")
    M.Label(element, 90, 8, M.ClubName(equipo), 18, colour)
    for i, column in ipairs(COLUMNS) do
        M.Label(element, 700 + (i - 1) * 80, 8, tostring(fila[column[2]] or 0), 18, colour)
    end
end

-- --- The milestone screens --------------------------------------------------------------------

-- Labels shown one after another on the screen's own animation, which a click or Space hurries.
local function RevealInTurn(screen, labels, each)
    local steps = AnimSequencerSequencial.New()
    for _, label in ipairs(labels) do
        UI.Qvn.SetAlphaText(label, 0)
        AnimSequencerSequencial.Add(steps, UI.Wait(each))
        AnimSequencerSequencial.Add(steps, UI.FadeTextIn(label):Time(each))
    end
    -- The screen's handler runs the steps it is given side by side: the sequence is its one step.
    local all = AnimSequencerParallel.New()
    AnimSequencerParallel.Add(all, steps)
    screen:LuaAnimate(all)
end

local ComienzoLiga = UI.Screen("Scr_ComienzoLiga")

function ComienzoLiga:Init()
    local screen = qvn.GetScreen("Scr_ComienzoLiga")
    local equipo, liga = ManagersLeague()
    if not screen or not equipo then
        return
    end
    local league = M.Label(screen, 160, 300, M.CompetitionName(liga), 48, M.WHITE, "LatoBlack")
    league.name = "label_liga"
    local club = M.Label(screen, 160, 380, M.ClubName(equipo), 36, M.WHITE, "LatoBlack")
    club.name = "label_equipo"
    local objective = M.Label(screen, 160, 440, equipo.objetivoText or "", 24, M.GREY)
    objective.name = "label_objetivo"
end

local EquiposEnCompeticiones = UI.Screen("Scr_EquiposEnCompeticiones")

function EquiposEnCompeticiones:Init()
    local screen = qvn.GetScreen("Scr_EquiposEnCompeticiones")
    local equipo = qvn.GetCurrentEquipo()
    if not screen or not equipo then
        return
    end
    M.Label(screen, 160, 150, M.ClubName(equipo), 36, M.WHITE, "LatoBlack")
    for i, competicion in ipairs(equipo:GetCompeticionList() or {}) do
        local count = #(competicion:GetEquipos() or {})
        local line = M.CompetitionName(competicion) .. "  (" .. count .. ")"
        local label = M.Label(screen, 160, 220 + (i - 1) * 44, line, 24, M.GREY)
        label.name = "competicion_" .. i
    end
end

local FinalCompeticion = UI.Screen("Scr_FinalCompeticion")

function FinalCompeticion:Init()
    local screen = qvn.GetScreen("Scr_FinalCompeticion")
    local competicion = self.competicion
    if not screen or not competicion then
        return
    end
    local winner = competicion.winner
    if competicion.type == 1 then
        local liga = Liga.Get(competicion.pais)
        winner = liga and liga:GetWinner(self.division or 0, self.group or 0)
    end
    local labels = {
        M.Label(screen, 960, 300, M.CompetitionName(competicion), 40, M.WHITE, "LatoBlack", true),
        M.Label(screen, 960, 380, T("SCR_FINAL_COMP_CAMPEON"), 24, M.GREY, nil, true),
        M.Label(screen, 960, 430, M.ClubName(winner), 56, M.WHITE, "LatoBlack", true),
    }
    labels[3].name = "campeon"
    RevealInTurn(screen, labels, 0.6)
end

local FinalTemporada = UI.Screen("Scr_FinalTemporada")

function FinalTemporada:Init()
    local screen = qvn.GetScreen("Scr_FinalTemporada")
    local equipo, liga = ManagersLeague()
    if not screen or not equipo then
        return
    end
    M.Label(screen, 960, 300, M.ClubName(equipo), 48, M.WHITE, "LatoBlack", true)
    local position = liga and liga:GetPosition(equipo)
    if position then
        local line = M.Label(screen, 960, 380, string.format(T("SCR_FINAL_TEMPORADA_POSICION"), position + 1), 28,
            M.GREY, nil, true)
        line.name = "posicion"
    end
end

local Promocion = UI.Screen("Scr_Promocion")

function Promocion:Init()
    if self.panel then
        M.Label(self.panel, 30, 24, T("SCR_PROMOCION_ASCENSOS"), 28, M.WHITE, "LatoBlack")
    end
    if self.playoffPanel then
        M.Label(self.playoffPanel, 30, 24, T("SCR_PROMOCION_PLAYOFF"), 28, M.WHITE, "LatoBlack")
    end
end

local Sorteo = UI.Screen("Scr_SorteoCompeticiones")

-- The draw's groups (or its pots) one after another, each with its clubs.
function Sorteo:Init()
    local screen = qvn.GetScreen("Scr_SorteoCompeticiones")
    local draw = self.drawDescriptor
    if not screen or not draw then
        return
    end
    local lists = draw.groups
    if not lists or #lists == 0 then
        lists = draw.rollers or {}
    end
    local labels = {}
    for g, equipos in ipairs(lists) do
        local column, row = (g - 1) % 4, math.floor((g - 1) / 4)
        local x, y = 160 + column * 420, 160 + row * 260
        labels[#labels + 1] = M.Label(screen, x, y, string.format(T("SCR_SORTEO_GRUPO"), g), 24, M.BLUE, "LatoBlack")
        for i, equipo in ipairs(equipos) do
            local label = M.Label(screen, x, y + 10 + i * 34, M.ClubName(equipo), 20, M.WHITE)
            label.name = "sorteo_" .. g .. "_" .. i
            labels[#labels + 1] = label
        end
    end
    RevealInTurn(screen, labels, 0.3)
end
