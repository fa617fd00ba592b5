-- The squad and youth screens' Lua half: the screen's heading, the pointed
-- player's statistics beside his card, and the rows of the squad table (a
-- player's number, name, demarcation, age, wage, live offers and status in
-- its colour). The program builds the table, the filter and the card.
local C = require("screens.QvnClubScreens")

local ROW_HEIGHT = 37

local function Heading(name)
    local screen = C.Screen(name)
    if not screen then
        return
    end
    local heading = C.Label(screen, 170, 110, string.upper(C.T("SCR_NAV_PLANTILLA")), 32, C.WHITE, "LatoBlack")
    heading.name = "plantilla_titulo"
    -- The shirt numbers are the squad's: their page opens from here.
    if name == "Scr_Plantilla" then
        UI.OpenerButton(screen, "abrir_dorsales", 1500, 104, C.T("SCR_NAV_DORSALES"), "Scr_Dorsales")
    end
end

-- The pointed player's figures under his card; nothing when the pointer left the rows.
local function ShowStats(name, jugador)
    local screen = C.Screen(name)
    if not screen then
        return
    end
    local old = screen:GetChild("plantilla_stats")
    if old then
        UI.RemoveElement(old)
    end
    if not jugador then
        return
    end
    local panel = C.Panel(screen, 1494, 760, 260, 150, Color.New(0, 0, 0, 0.7333))
    panel.name = "plantilla_stats"
    local stats = jugador.stats
    local lines = {
        { "SCR_PLANTILLA_STATS_PARTIDOS", stats and stats:Get("PartidosJugados") or 0 },
        { "SCR_PLANTILLA_STATS_GOLES", stats and stats:Get("GolesEnLiga") or 0 },
        { "SCR_PLANTILLA_STATS_ASISTENCIAS", stats and stats:Get("AsistenciasGolEnLiga") or 0 },
        { "SCR_PLANTILLA_STATS_TARJETAS",
            stats and (stats:Get("AmarillasEnLiga") + stats:Get("RojasEnLiga")) or 0 },
    }
    for i, line in ipairs(lines) do
        local y = 12 + (i - 1) * 32
        C.Label(panel, 14, y, C.T(line[1]), 16, C.GREY)
        C.Label(panel, 200, y, tostring(line[2]), 16, C.WHITE, "LatoBlack")
    end
end

for _, name in ipairs({ "Scr_Plantilla", "Scr_Juveniles" }) do
    local Scr = UI.Screen(name)
    function Scr:Init()
        Heading(name)
    end
    function Scr:ShowStats(jugador)
        ShowStats(name, jugador)
    end
end

-- Nine cells in this order, the offers count the eighth: a click on it opens the player's offers at once.
-- A header sorts by its field; the shirt number is a caption only (no order goes by it).
-- Each column as wide as its longest text ("Mediocentro organizador", the "CALIDAD" header with its arrow).
local COLUMNS = {
    { key = "SCR_PLANTILLA_COL_DORSAL", x = 20, width = 40 },
    { key = "SCR_PLANTILLA_COL_NOMBRE", x = 70, width = 220, field = "nombre" },
    { key = "SCR_PLANTILLA_COL_DEMARCACION", x = 295, width = 235, field = "demarcacion" },
    { key = "SCR_PLANTILLA_COL_PAIS", x = 535, width = 105, field = "pais" },
    { key = "SCR_PLANTILLA_COL_EDAD", x = 645, width = 55, field = "edad" },
    { key = "SCR_PLANTILLA_COL_CALIDAD", x = 705, width = 85, field = "calidad" },
    { key = "SCR_PLANTILLA_COL_FICHA", x = 795, width = 140, field = "ficha" },
    { key = "SCR_PLANTILLA_COL_OFERTAS", x = 1180, width = 90, field = "ofertas" },
    { key = "SCR_PLANTILLA_COL_ESTADO", x = 940, width = 235, field = "estado" },
}

-- The program lists the squad by position: the arrow starts on that column.
UI.TableFills.TableFillHeader.CQvnUITablaDescriptorPlantilla = function(tabla)
    local sorted, default = 0, 0
    for _, column in ipairs(COLUMNS) do
        C.SortHeader(tabla, column.x, column.width, string.upper(C.T(column.key)), column.field, C.DIM)
        if column.field then
            if column.field == "demarcacion" then
                default = sorted
            end
            sorted = sorted + 1
        end
    end
    tabla:SetDefaultCampo(default, true)
end

UI.TableFills.TableFillRow.CQvnUITablaDescriptorPlantilla = function(row, element, isFrame, jugador, ofertas, status)
    if not jugador then
        return
    end
    if isFrame then
        element.name = "plantilla_jugador_" .. jugador.id
    end
    local contrato = jugador.contrato
    local texts = {
        { "dorsal", tostring(jugador.dorsal) },
        { "nombre", jugador.nombre, C.WHITE },
        { "demarcacion", qvn.GetNombreDemarcacion(jugador.defaultDemarcacion) },
        { "pais", qvn.GetNombrePais(jugador.pais) },
        { "edad", tostring(jugador.edad) },
        { "calidad", string.format("%d", math.floor((jugador.calidad or 0) * 100 + 0.5)) },
        { "ficha", utils_lib.FormatCurrency(contrato and contrato.fichaAnual or 0) },
        { "ofertas", tostring(ofertas or 0) },
        { "estado", status and status.text or "", status and status.color or C.GREY },
    }
    for i, column in ipairs(COLUMNS) do
        local text = texts[i]
        C.Cell(element, text[1], column.x, column.width, text[2], text[3])
    end
end
