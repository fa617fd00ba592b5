-- The Lua halves of the small screens opened from another screen's button:
-- the top scorers of the manager's group (from the standings), the squad's
-- shirt numbers (from the squad), the season's progress (from the statistics)
-- and the advanced tactics (from the tactics). The program halves build the
-- bars; each half is built anew on every entry ("OnScreenEnter").
local C = require("screens.QvnClubScreens")
local Parts = require("QvnScreenParts")

local BLUE = Parts.BLUE
local ROWS = 16

-- The screen's content frame, in place of the one of the last entry.
local function Frame(name, key, title)
    local screen = C.Screen(name)
    if not screen then
        return nil
    end
    local old = screen:GetChild("contenido")
    if old then
        UI.RemoveElement(old)
    end
    local frame = UIElement.New(0, 0, 1920, 1080, "")
    frame.name = "contenido"
    frame.enabled = false
    screen:AddElement(frame)
    local heading = C.Label(frame, 160, 110, string.upper(C.T(key)), 40, C.WHITE, "LatoBlack")
    heading.name = "heading"
    local table = UITableFrame.New(160, 200, 1600, 760, title or "")
    table.name = "lista"
    frame:AddElement(table)
    return table
end

-- A header line at y 50, then rows of cells: columns = { {x, key}, ... }, rows = { {text, ...}, ... }.
local function Rows(frame, columns, rows, prefix, mineAt)
    for _, column in ipairs(columns) do
        C.Label(frame, column[1], 50, string.upper(C.T(column[2])), 16, BLUE, "LatoBlack")
    end
    for i, row in ipairs(rows) do
        if i > ROWS then
            break
        end
        local y = 50 + i * 40
        for c, column in ipairs(columns) do
            local colour = (mineAt and mineAt[i]) and BLUE or (c == 2 and C.WHITE or C.GREY)
            local label = C.Label(frame, column[1], y, tostring(row[c] or ""), 20, colour, c == 2 and "LatoBlack" or nil)
            if c == 2 then
                label.name = prefix .. i
            end
        end
    end
    if #rows == 0 then
        C.Label(frame, 24, 90, C.T("SCR_LISTAS_VACIA"), 20, C.GREY).name = prefix .. "vacia"
    end
end

local function ClubName(equipo)
    return equipo and (equipo.nombre or "") or ""
end

-- --- Top scorers -------------------------------------------------------------------------------

local Goleadores = UI.Screen("Scr_Goleadores")

function Goleadores:OnScreenEnter()
    local frame = Frame("Scr_Goleadores", "SCR_NAV_GOLEADORES")
    local mine = qvn.GetCurrentEquipo()
    local liga = mine and Liga.Get(mine.pais)
    if not frame then
        return
    end
    local players = {}
    for _, equipo in ipairs(liga and liga:GetEquipos(mine.division, mine.group) or {}) do
        for _, jugador in ipairs(equipo.jugadores or {}) do
            if jugador.stats and jugador.stats:Get("GolesEnLiga") > 0 then
                players[#players + 1] = { jugador = jugador, equipo = equipo }
            end
        end
    end
    table.sort(players, function(a, b)
        if IsBetterScorer(a.jugador, b.jugador) ~= IsBetterScorer(b.jugador, a.jugador) then
            return IsBetterScorer(a.jugador, b.jugador)
        end
        return a.jugador.id < b.jugador.id
    end)
    local rows, mineAt = {}, {}
    for i, p in ipairs(players) do
        local stats = p.jugador.stats
        rows[i] = { i, p.jugador.nombre, ClubName(p.equipo), stats:Get("GolesEnLiga"), stats:Get("PartidosLigaJugados") }
        mineAt[i] = mine and p.equipo.id == mine.id
    end
    Rows(frame, { { 24, "SCR_LISTAS_PUESTO" }, { 120, "SCR_MERCADO_COL_NOMBRE" }, { 620, "SCR_MERCADO_COL_EQUIPO" },
        { 1120, "SCR_LISTAS_GOLES" }, { 1300, "SCR_LISTAS_PARTIDOS" } }, rows, "goleador_", mineAt)
end

-- --- Shirt numbers -----------------------------------------------------------------------------

local Dorsales = UI.Screen("Scr_Dorsales")

function Dorsales:OnScreenEnter()
    local frame = Frame("Scr_Dorsales", "SCR_NAV_DORSALES")
    local mine = qvn.GetCurrentEquipo()
    if not frame or not mine then
        return
    end
    local players = {}
    for _, jugador in ipairs(mine.jugadores or {}) do
        players[#players + 1] = jugador
    end
    table.sort(players, function(a, b)
        if a.dorsal ~= b.dorsal then
            return a.dorsal < b.dorsal
        end
        return a.id < b.id
    end)
    local rows = {}
    for i, jugador in ipairs(players) do
        rows[i] = { jugador.dorsal, jugador.nombre, qvn.GetNombreDemarcacion(jugador.defaultDemarcacion),
            tostring(jugador.edad) }
    end
    Rows(frame, { { 24, "SCR_PLANTILLA_COL_DORSAL" }, { 140, "SCR_PLANTILLA_COL_NOMBRE" },
        { 700, "SCR_PLANTILLA_COL_DEMARCACION" }, { 1100, "SCR_PLANTILLA_COL_EDAD" } }, rows, "dorsal_")
end

-- --- Season progress ---------------------------------------------------------------------------

local Progreso = UI.Screen("Scr_ProgresoTemporadas")

-- The current season first (the club's line of the group's table), then the past seasons of the career.
-- The page is a continue screen of the day loop (its bar's continue goes on with the day): opened from the
-- statistics it has a back button of its own, to the screen under it.
function Progreso:OnScreenEnter()
    local frame = Frame("Scr_ProgresoTemporadas", "SCR_NAV_PROGRESO_TEMPORADA")
    local screen = C.Screen("Scr_ProgresoTemporadas")
    local old = screen and screen:GetChild("progreso_volver")
    if old then
        UI.RemoveElement(old)
    end
    if frame and qvn.HayScreensApiladas() then
        local back = UIBoxButton.New(C.T("SCR_NAV_VOLVER"), false, false, EIcon.E_PREV)
        back.name = "progreso_volver"
        back:SetRelPosition(Vector2.New(1500, 104))
        back.OnClick = function()
            local current = qvn.GetCurrentScreen()
            if not (current and current:IsLocked()) then
                qvn.PopScreen()
            end
        end
        screen:AddElement(back)
    end
    local user = qvn.GetCurrentUser()
    local mine = qvn.GetCurrentEquipo()
    if not frame then
        return
    end
    local calendario = qvn.Calendario()
    local now = calendario and calendario.temporada or 0
    local rows, mineAt = {}, {}
    local liga = mine and Liga.Get(mine.pais)
    local place, line = "", nil
    for i, fila in ipairs(liga and liga:GetClasificacion(mine.division, mine.group) or {}) do
        if fila.team and fila.team.id == mine.id then
            place, line = i, fila
        end
    end
    rows[1] = { string.format("%d/%d", now, now + 1), ClubName(mine), place, line and line.playedMatches or 0,
        line and line.wonMatches or 0, line and line.drawnMatches or 0, line and line.lostMatches or 0,
        line and line.points or 0 }
    mineAt[1] = true
    local profile = user and user.profile
    local cycle = profile and profile.currentCycle
    local seasons = cycle and cycle.seasons or {}
    for i = #seasons, 1, -1 do
        local s = seasons[i]
        local rank = (s.leagueRank ~= nil and s.leagueRank >= 0) and (s.leagueRank + 1) or ""
        rows[#rows + 1] = { string.format("%d/%d", s.season or 0, (s.season or 0) + 1), ClubName(s.team), rank,
            (s.wonMatches or 0) + (s.drawnMatches or 0) + (s.lostMatches or 0), s.wonMatches or 0,
            s.drawnMatches or 0, s.lostMatches or 0, "" }
    end
    Rows(frame, { { 24, "SCR_LISTAS_TEMPORADA" }, { 220, "SCR_MERCADO_COL_EQUIPO" }, { 720, "SCR_LISTAS_PUESTO" },
        { 860, "SCR_CLASIFICACION_PJ" }, { 960, "SCR_CLASIFICACION_PG" }, { 1060, "SCR_CLASIFICACION_PE" },
        { 1160, "SCR_CLASIFICACION_PP" }, { 1260, "SCR_CLASIFICACION_PTS" } }, rows, "temporada_", mineAt)
end

-- --- Advanced tactics --------------------------------------------------------------------------

local Avanzadas = UI.Screen("Scr_TacticasAvanzadas")

-- The scheme in figures, the style, and the demarcation each of the eleven plays in it.
function Avanzadas:OnScreenEnter()
    local mine = qvn.GetCurrentEquipo()
    local tactica = mine and mine.tactica
    local frame = Frame("Scr_TacticasAvanzadas", "SCR_TACTICAS_AVANZADAS",
        tactica and string.format("%d-%d-%d   %s", tactica.numDefensas, tactica.numMedios, tactica.numDelanteros,
            C.T(string.format("SCR_TACTICAS_ESTILO_%02d", tactica.estilo or 0))) or "")
    if not frame or not tactica then
        return
    end
    local rows = {}
    for i = 0, 10 do
        local jugador = mine:GetJugadorPorTitularidad(i)
        rows[#rows + 1] = { i + 1, jugador and jugador.nombre or "",
            qvn.GetNombreDemarcacion(tactica:GetDemarcacionParaIndice(i)) }
    end
    Rows(frame, { { 24, "SCR_LISTAS_PUESTO" }, { 140, "SCR_PLANTILLA_COL_NOMBRE" },
        { 700, "SCR_PLANTILLA_COL_DEMARCACION" } }, rows, "titular_")
end
