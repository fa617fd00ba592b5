-- The Lua halves of the board's three screens. The staff screen shows, for
-- each staff role, the employee the manager has and the candidates the board
-- offers (drawn anew on each entry by the program), each with a button that
-- hires him. The finances screen shows the club's cash, income and spending.
-- The board screen shows the club's objective beside the program's
-- match-bonus panel.
local C = require("screens.QvnClubScreens")

local PANEL = Color.New(0, 0, 0, 0.7333)

local function Quality(calidad)
    return string.format("%d", math.floor((calidad or 0) * 100 + 0.5))
end

-- One role's column: the employee, then his candidates with their hire buttons.
local function StaffColumn(screen, user, tipo, x)
    local column = C.Panel(screen, x, 180, 395, 640, PANEL)
    column.name = "empleados_rol_" .. tipo
    C.Label(column, 16, 14, string.upper(qvn.Translate(string.format("MAIN_EMPLEADO_%02d", tipo))), 20, C.WHITE,
        "LatoBlack")
    local current = Empleado.Get(tipo)
    if current then
        C.Label(column, 16, 52, current.nombre, 18, C.WHITE)
        C.Label(column, 16, 78, C.T("SCR_EMPLEADOS_CALIDAD") .. " " .. Quality(current.calidad), 14, C.GREY)
        C.Label(column, 16, 98, utils_lib.FormatCurrency(current.sueldo or 0), 14, C.GREY)
    end
    C.Label(column, 16, 140, string.upper(C.T("SCR_EMPLEADOS_CANDIDATOS")), 16, C.DIM)
    local candidates = user:GetStaffOffered(tipo) or {}
    for i, candidate in ipairs(candidates) do
        local y = 170 + (i - 1) * 92
        if y > 560 then
            break
        end
        C.Label(column, 16, y, candidate.nombre, 16, C.WHITE)
        C.Label(column, 16, y + 24, C.T("SCR_EMPLEADOS_CALIDAD") .. " " .. Quality(candidate.calidad) .. "   "
            .. utils_lib.FormatCurrency(candidate.sueldo or 0), 14, C.GREY)
        C.Button(column, "empleados_contratar_" .. tipo .. "_" .. i, 16, y + 48, 150, 30,
            C.T("SCR_EMPLEADOS_CONTRATAR"), function()
                user:IntercambiarEmpleados(candidate)
                qvn.RefreshScreen()
            end)
    end
end

local Empleados = UI.Screen("Scr_Empleados")
function Empleados:Init()
    local screen = C.Screen("Scr_Empleados")
    local user = qvn.GetCurrentUser()
    if not screen or not user then
        return
    end
    for tipo = 0, 3 do
        StaffColumn(screen, user, tipo, 160 + tipo * 405)
    end
end

local Finanzas = UI.Screen("Scr_Finanzas")
function Finanzas:Init()
    local screen = C.Screen("Scr_Finanzas")
    local equipo = qvn.GetCurrentEquipo()
    local finanzas = equipo and equipo:GetFinanzas()
    if not screen or not finanzas then
        return
    end
    local panel = C.Panel(screen, 160, 180, 800, 420, PANEL)
    panel.name = "finanzas_resumen"
    C.Label(panel, 20, 16, string.upper(C.T("SCR_NAV_FINANZAS")), 24, C.WHITE, "LatoBlack")
    local lines = {
        { "SCR_FINANZAS_CAJA", finanzas.dineroCaja, "finanzas_caja" },
        { "SCR_FINANZAS_CAJA_INICIAL", finanzas.cajaInicial, "finanzas_caja_inicial" },
        { "SCR_FINANZAS_INGRESOS", finanzas.ingresoAcumulado, "finanzas_ingresos" },
        { "SCR_FINANZAS_GASTOS", finanzas.gastoAcumulado, "finanzas_gastos" },
        -- The stands' works, booked weekly under their concept by the stadium.
        { "SCR_FINANZAS_GASTOS_OBRAS", finanzas:GetGastoEstadioAcumuladoTotal("SCR_ESTADIO_OBRAS_GRADA"),
          "finanzas_gastos_obras" },
    }
    for i, line in ipairs(lines) do
        local y = 80 + (i - 1) * 60
        C.Label(panel, 20, y, C.T(line[1]), 20, C.GREY)
        local value = C.Label(panel, 460, y, utils_lib.FormatCurrency(line[2] or 0), 20, C.WHITE, "LatoBlack")
        value.name = line[3]
    end
    -- The cash month by month since the season began (July), the last twelve months at most.
    local chart = C.Panel(screen, 160, 580, 1000, 300, PANEL)
    chart.name = "finanzas_grafica_panel"
    C.Label(chart, 20, 12, string.upper(C.T("SCR_FINANZAS_CAJA")), 20, C.WHITE, "LatoBlack")
    local months = finanzas.meses or 0
    local first = math.max(0, months - 12)
    local graph = UIFinanceGraph.New(0, 40, 50, 920, 210)
    graph.name = "finanzas_grafica"
    for m = first, months - 1 do
        graph:AddGraphValue(finanzas:GetCajaMensual(m))
    end
    chart:AddElement(graph)
    graph:InitAndDraw((6 + first) % 12, 12, 10000, true, true, false, true)
end

local Junta = UI.Screen("Scr_JuntaDirectiva")
function Junta:Init()
    local screen = C.Screen("Scr_JuntaDirectiva")
    local equipo = qvn.GetCurrentEquipo()
    if not screen or not equipo then
        return
    end
    local panel = C.Panel(screen, 160, 180, 900, 240, PANEL)
    panel.name = "junta_objetivo"
    C.Label(panel, 20, 16, string.upper(C.T("SCR_JUNTA_DIRECTIVA_OBJETIVO")), 24, C.WHITE, "LatoBlack")
    local objective = C.Label(panel, 20, 70, equipo.objetivoText or "", 20, C.GREY)
    objective.width = 860
end
