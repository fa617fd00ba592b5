-- The tactics screens' Lua halves ("Scr_Tacticas", "Scr_TacticasPrevio",
-- "Scr_TacticasPartido"): "Init" builds the panel "tactics_back_frame" under
-- the starters' table with the controls the program finds by name and wires
-- to the club's tactic: the play styles ("filter_styles", the custom style's
-- "pers_input" inside it), the style's description, the five balance
-- buttons, and the instruction and role inputs with their labels. The rows of
-- the starters' table are drawn here too. "Scr_TacticasPartido" is also the
-- substitution screen that the 3-D match opens over itself: its
-- "OnScreenExit" takes the manager back to the match.

local WHITE = Color.New(1, 1, 1, 1)
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local GOLD = Color.New(0.9725, 0.8039, 0.3451, 1)

local STYLES = 5
local BALANCE = { "button_total_off", "button_plus_off", "button_off", "button_def", "button_plus_def" }

local function Label(parent, name, x, y, width, text, size, colour)
    local label = UIElement.New(x, y, width, 24, text or "")
    label.name = name
    label:SetTextParamsTtf("LatoRegular", size or 16, colour or GREY)
    label:SetTextGravity(16, 1)
    parent:AddElement(label)
    return label
end

-- An input stepping through texts; nil where the program has no such input for the scripts.
local function OptionInput(parent, name, x, y, keyPrefix, count)
    if type(UIInputOption) ~= "table" or type(UIInputOption.AddOption) ~= "function" then
        return nil
    end
    local input = UIInputOption.New(false, 170)
    input.name = name
    input:SetRelPosition(Vector2.New(x, y))
    for i = 0, count - 1 do
        input:AddOption(qvn.Translate(string.format("%s_%02d", keyPrefix, i)))
    end
    parent:AddElement(input)
    return input
end

local function BackFrame(screen, equipo)
    local back = UIElement.New(Vector2.New(164, 600), 765, 355)
    back.name = "tactics_back_frame"
    local on = back:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0, 0, 0, 0.7333333)
    on.borderWidth = 0
    screen:AddElement(back)
    local style = equipo and equipo.tactica and equipo.tactica.estilo or 0

    Label(back, "label_styles", 14, 8, 300, qvn.Translate("SCR_TACTICAS_ESTILOS"), 18, WHITE)
    local filter = UIBoxFilter.New(2, false)
    filter.name = "filter_styles"
    filter:SetRelPosition(Vector2.New(6, 38))
    for i = 0, STYLES - 1 do
        filter:AddOption(qvn.Translate(string.format("SCR_TACTICAS_ESTILO_%02d", i)))
    end
    back:AddElement(filter)
    -- The custom style's own settings, shown only while it is the club's style.
    local pers = UIElement.New(0, 46, 300, 24, "")
    pers.name = "pers_input"
    local persButton = UIBoxButton.New(qvn.Translate("SCR_TACTICAS_ESTILO_PERSONALIZAR"))
    persButton.name = "pers_button"
    pers:AddElement(persButton)
    Label(pers, "pers_field", 160, 0, 140, qvn.Translate("SCR_TACTICAS_ESTILO_04"), 14, GOLD)
    filter:AddElement(pers)
    Label(back, "label_style_desc", 14, 100, 737,
        qvn.Translate(string.format("SCR_TACTICAS_ESTILOS_DESC_%02d", style)), 15, GREY)

    Label(back, "label_balance", 14, 140, 300, qvn.Translate("SCR_TACTICAS_EQUILIBRIO"), 18, WHITE)
    for i, name in ipairs(BALANCE) do
        local button = UIBoxButton.New(qvn.Translate(string.format("SCR_TACTICAS_EQUILIBRIO_%02d", i - 1)))
        button.name = name
        -- No wider than its step: a small window's larger text would run it under the next one.
        button.width = math.min(button.width, 146)
        button:SetRelPosition(Vector2.New(14 + (i - 1) * 148, 170))
        back:AddElement(button)
    end

    -- The custom style's instructions for the selected starter; the program shows the ones that apply.
    local row = 250
    Label(back, "label_pass", 14, row, 170, qvn.Translate("SCR_TACTICAS_MODIFICADORES_PASE"))
    OptionInput(back, "input_pass", 14, row + 30, "SCR_TACTICAS_MODIFICADORES_PASE", 3)
    Label(back, "label_shot", 200, row, 170, qvn.Translate("SCR_TACTICAS_MODIFICADORES_TIRO"))
    OptionInput(back, "input_shot", 200, row + 30, "SCR_TACTICAS_MODIFICADORES_TIRO", 3)
    Label(back, "label_dribbling", 386, row, 170, qvn.Translate("SCR_TACTICAS_MODIFICADORES_CONDUCCION"))
    OptionInput(back, "input_dribbling", 386, row + 30, "SCR_TACTICAS_MODIFICADORES_CONDUCCION", 3)
    Label(back, "label_goalkeeper", 14, row, 170, qvn.Translate("SCR_TACTICAS_MODIFICADORES_PORTERO"))
    OptionInput(back, "input_goalkeeper", 14, row + 30, "SCR_TACTICAS_MODIFICADORES_PORTERO", 3)
    Label(back, "label_rol", 572, row, 170, qvn.Translate("SCR_TACTICAS_MODIFICADORES_ROL"))
    -- The program fills the role input with the roles of the selected starter's demarcation.
    OptionInput(back, "input_rol", 572, row + 30, "MAIN_ROL", 0)
end

local function NewAnimRendimiento()
    local anim = {}
    function anim:reset() end
    function anim:fillRendimientos() end
    return anim
end

for _, name in ipairs({ "Scr_Tacticas", "Scr_TacticasPrevio", "Scr_TacticasPartido" }) do
    local Scr = UI.Screen(name)
    Scr.AnimRendimiento = Scr.AnimRendimiento or NewAnimRendimiento()
    function Scr:Init()
        local screen = qvn.GetScreen(name)
        local equipo = qvn.GetCurrentEquipo()
        if screen and equipo then
            BackFrame(screen, equipo)
            -- Between matches the advanced tactics open from here.
            if name == "Scr_Tacticas" then
                UI.OpenerButton(screen, "abrir_tacticas_avanzadas", 1500, 104,
                    qvn.Translate("SCR_TACTICAS_AVANZADAS"), "Scr_TacticasAvanzadas")
            end
        end
    end
end

-- The screens of a match's team that stand for the substitution window over the 3-D match.
local MATCH_SCREENS = { Scr_TacticasPartido = true, Scr_AlineacionPartido = true, Scr_VerRivalPartido = true }

-- Back to the match, once: only from the screen on top, settled, and with no other change asked for.
local TacticsMatch = UI.Screen("Scr_TacticasPartido")
function TacticsMatch:OnScreenExit()
    local current = qvn.GetCurrentScreen()
    if not MATCH_SCREENS[qvn.GetCurrentScreenName()] or not current or current:IsLocked() then
        return
    end
    if qvn.GetNextScreen() == nil and qvn.HayScreensApiladas() then
        qvn.PopScreen()
    end
end

-- The starters' rows: shirt number, name, the demarcation of the slot and the role he plays there.
UI.TableFills.TableFillRow.CTablaDescriptorTacticas = function(row, element, isFrame, jugador, equipo, status)
    if not jugador then
        return
    end
    local function Cell(cellName, x, width, text, colour)
        local cell = UIElement.New(x, 0, width, 37, text or "")
        cell.name = cellName
        cell.enabled = false
        cell:SetTextParamsTtf("LatoRegular", 16, colour or GREY)
        cell:SetTextGravity(16, 1)
        element:AddElement(cell)
    end
    Cell("dorsal", 93, 40, tostring(jugador.dorsal))
    Cell("nombre", 138, 260, jugador.nombre)
    Cell("rol", 420, 200, qvn.GetNombreRol(jugador.rol))
    if status and status.semanas ~= 0 then
        Cell("estado", 630, 120, status.text, Color.New(1, 0.25, 0.2, 1))
    end
end
