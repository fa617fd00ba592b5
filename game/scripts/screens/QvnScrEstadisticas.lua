-- The statistics screen's Lua half: a filter of the six lists ("mainFilter")
-- and one of the divisions of the manager's league ("countryFilter"); the
-- group they select is "GetSelectedGroup"'s answer, and every change of
-- either raises "OnChangeRank" on the screen, after which the program fills
-- the tables and calls "BuildStatsSheet", which shows the chosen list when
-- it has players. The rows show the rank, the player, his club and the
-- figure of the list. "IsBetterScorer" and "IsBetterKeeper" (QvnUI.lua)
-- order the scorers and the goalkeepers.

local WHITE = Color.New(1, 1, 1, 1)
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local TABLE_X, TABLE_Y = 164, 230

-- The lists in the filter's order: the screen's field of its table, its visibility flag, its text and its figure.
local LISTS = {
    { field = "goleadores", flag = "showGoleadores", key = "SCR_ESTADISTICAS_GOLEADORES", stat = "Goles" },
    { field = "porteros", flag = "showPorteros", key = "SCR_ESTADISTICAS_PORTEROS", stat = "PartidosJugados" },
    { field = "asistencias", flag = "showAsistencias", key = "SCR_ESTADISTICAS_ASISTENCIAS",
      stat = "AsistenciasGolEnLiga" },
    { field = "demarcacion", flag = "showDemarcacion", key = "SCR_ESTADISTICAS_DEMARCACION", stat = "PartidosJugados" },
    { field = "amonestados", flag = "showAmonestados", key = "SCR_ESTADISTICAS_AMONESTADOS", stat = "AmarillasEnLiga" },
    { field = "lesionados", flag = "showLesionados", key = "SCR_ESTADISTICAS_LESIONADOS", stat = "DiasLesionado" },
}
local CLASSES = {
    CQvnUITablaDescGoleadores = 1, CQvnUITablaDescPorteros = 2, CQvnUITablaDescAsistencias = 3,
    CQvnUITablaDescDemarcacion = 4, CQvnUITablaDescAmonestados = 5, CQvnUITablaDescLesionados = 6,
}

local Scr = UI.Screen("Scr_Estadisticas")

local function Changed()
    local screen = qvn.GetScreen("Scr_Estadisticas")
    if screen then
        screen:ExecuteCallback("OnChangeRank")
    end
end

function Scr:Init()
    local screen = qvn.GetScreen("Scr_Estadisticas")
    if not screen then
        return
    end
    local main = UIBoxFilter.New(6, false)
    main.name = "stats_main_filter"
    main:SetRelPosition(Vector2.New(TABLE_X, 120))
    for _, list in ipairs(LISTS) do
        main:AddOption(qvn.Translate(list.key))
    end
    main.OnChangeValue = Changed
    screen:AddElement(main)
    self.mainFilter = main
    -- The season's progress opens from the statistics.
    UI.OpenerButton(screen, "abrir_progreso", 1500, 104,
        qvn.Translate("SCR_NAV_PROGRESO_TEMPORADA"), "Scr_ProgresoTemporadas")

    -- The divisions of the manager's league that have a group.
    self.groups = {}
    local equipo = self.team
    local liga = equipo and Liga.Get(equipo.pais)
    local divisions = UIBoxFilter.New(6, false)
    divisions.name = "stats_country_filter"
    divisions:SetRelPosition(Vector2.New(TABLE_X, 170))
    for d = 0, 3 do
        local group = liga and liga:GetGroup(d, d == equipo.division and equipo.group or 0)
        if group then
            self.groups[#self.groups + 1] = group
            divisions:AddOption(string.format("%s %d", qvn.Translate("SCR_ESTADISTICAS_DIVISION"), d + 1))
            if d == equipo.division then
                divisions.selected = #self.groups - 1
            end
        end
    end
    divisions.OnChangeValue = Changed
    screen:AddElement(divisions)
    self.countryFilter = divisions
end

function Scr:GetSelectedGroup()
    local filter = self.countryFilter
    if not filter or not self.groups then
        return nil
    end
    return self.groups[filter.selected + 1]
end

function Scr:BuildStatsSheet()
    local chosen = self.mainFilter and self.mainFilter.selected + 1 or 1
    for i, list in ipairs(LISTS) do
        local tabla = self[list.field]
        if tabla then
            tabla:SetRelPosition(Vector2.New(TABLE_X, TABLE_Y))
            tabla.visible = i == chosen and self[list.flag] == true
        end
    end
end

-- A row: rank, name, club and the list's figure.
local function StatsRow(class)
    local list = LISTS[CLASSES[class]]
    return function(row, element, isFrame, jugador)
        if not jugador then
            return
        end
        local function Cell(name, x, width, text, colour)
            local cell = UIElement.New(x, 0, width, 37, text or "")
            cell.name = name
            cell.enabled = false
            cell:SetTextParamsTtf("LatoRegular", 16, colour or GREY)
            cell:SetTextGravity(16, 1)
            element:AddElement(cell)
        end
        Cell("rank", 20, 50, tostring(row + 1), WHITE)
        Cell("nombre", 80, 360, jugador.nombre)
        local club = jugador.equipo
        Cell("equipo", 460, 360, club and club.nombre or "")
        Cell("valor", 900, 120, tostring(jugador.stats:Get(list.stat)), WHITE)
    end
end

for class in pairs(CLASSES) do
    UI.TableFills.TableFillRow[class] = StatsRow(class)
end
