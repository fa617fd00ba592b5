-- The new-game screen's Lua half: the mode buttons, the objective and league
-- filters, the rows of the club columns and of the player slots, and the
-- profile manager in which a slot's manager is chosen or made. The program
-- half finds the elements by name ("desafio_button", "manager_button",
-- "objective_filter", "league_filter", "ProfileManager") and runs the logic.
require("QvnUI")

local Scr = UI.Screen("Scr_NuevaPartida")

local WHITE = Color.New(1, 1, 1, 1)
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local BLUE = Color.New(0.0902, 0.6745, 0.8157, 1)

local function T(key)
    return qvn.Translate(key)
end

local function Screen()
    return qvn.GetScreen("Scr_NuevaPartida")
end

local Panel = UI.FlatPanel
local Label = UI.TextLabel

-- A row's options as wide as their captions and a margin each side: a large box button keeps room for an
-- icon these have not, and at that width the three rows ran past the club tables and the screen's edge.
local OPTION_MARGIN = 14

local function FitOptions(row, options, spacing)
    local x = 0
    for _, option in ipairs(options) do
        option.width = option.textPixelWidth + 2 * OPTION_MARGIN
        option:SetRelPosition(Vector2.New(x, 0))
        x = x + option.width + spacing
    end
    row.width = math.max(0, x - spacing)
end

-- The league filter: a row of countries, of divisions and, for the third division, of its groups. Its
-- attributes say the choice; its change-value callback tells the program.
local function BuildLeagueFilter(screen)
    local filter = UIElement.New(598, 24, 1148, 52, "")
    filter.name = "league_filter"
    local countries = qvn.GetPaisesSeleccionables() or {}
    local first = countries[1] or 0
    filter:SetAttr("country_selected", first)
    filter:SetAttr("division_selected", 0)
    filter:SetAttr("group_selected", 0)

    local byCountry = UIBoxFilter.New(6)
    local options = {}
    for _, country in ipairs(countries) do
        options[#options + 1] = byCountry:AddOption(qvn.GetNombrePais(country))
    end
    FitOptions(byCountry, options, 6)
    byCountry:SetRelPosition(Vector2.New(0, 0))
    filter:AddElement(byCountry)

    local byDivision = UIBoxFilter.New(6)
    options = {}
    for d = 1, 3 do
        local option = byDivision:AddOption(T("SCR_MAPA_EQUIPOS_DIVISION_" .. d))
        option.name = "league_division_" .. d
        options[#options + 1] = option
    end
    FitOptions(byDivision, options, 6)
    byDivision:SetRelPosition(Vector2.New(byCountry.width + 24, 0))
    filter:AddElement(byDivision)

    -- As many groups as the most any country's third division has.
    local byGroup = UIBoxFilter.New(6)
    local groups = 1
    for _, country in ipairs(countries) do
        local liga = Liga.Get(country)
        local n = 0
        while liga and n < 8 and #(liga:GetEquipos(2, n) or {}) > 0 do
            n = n + 1
        end
        groups = math.max(groups, n)
    end
    options = {}
    for g = 1, groups do
        local option = byGroup:AddOption(tostring(g))
        option.name = "league_group_" .. g
        options[#options + 1] = option
    end
    FitOptions(byGroup, options, 6)
    byGroup:SetRelPosition(Vector2.New(byCountry.width + byDivision.width + 48, 0))
    filter:AddElement(byGroup)

    local function Changed()
        filter:ExecuteCallback(9)
    end
    byCountry.OnChangeValue = function()
        filter:SetAttr("country_selected", countries[byCountry.selected + 1] or first)
        filter:SetAttr("group_selected", 0)
        Changed()
    end
    byDivision.OnChangeValue = function()
        filter:SetAttr("division_selected", byDivision.selected)
        filter:SetAttr("group_selected", 0)
        byGroup.visible = byDivision.selected == 2
        byGroup.selected = 0
        Changed()
    end
    byGroup.OnChangeValue = function()
        filter:SetAttr("group_selected", byGroup.selected)
        Changed()
    end
    byGroup.visible = false
    screen:AddElement(filter)
end

-- The managers' column's left edge: x 158, kept a margin inside the part of the canvas the window shows
-- (from x 160 at 4:3); the program places the player slots by the same rule.
local function ColumnX()
    local area = UIElement.GetTitleArea()
    return math.max(158, area.min.x + 6)
end

function Scr:Init()
    local screen = Screen()
    if not screen then
        return
    end
    local left = ColumnX()
    local challenge = UIBoxButton.New(T("SCR_NPARTIDA_DESAFIO"), true, true)
    challenge.name = "desafio_button"
    challenge:SetRelPosition(Vector2.New(left, 24))
    screen:AddElement(challenge)
    local manager = UIBoxButton.New(T("SCR_NPARTIDA_MANAGER"), false, true)
    manager.name = "manager_button"
    manager:SetRelPosition(Vector2.New(left + challenge.width + 10, 24))
    screen:AddElement(manager)

    local objective = UIBoxFilter.New(10)
    objective.name = "objective_filter"
    for _, key in ipairs({ "SCR_NPARTIDA_OBJ_PROMOCION", "SCR_NPARTIDA_OBJ_TRANQUILA", "SCR_NPARTIDA_OBJ_PERMANENCIA" }) do
        objective:AddOption(T(key))
    end
    objective:SetRelPosition(Vector2.New(598, 24))
    screen:AddElement(objective)

    BuildLeagueFilter(screen)

    local title = Label(screen, left, 100, T("SCR_NPARTIDA_JUGADORES"), 24, WHITE, "LatoBlack")
    title.name = "nueva_partida_jugadores"
end

-- A club column's row: the card's place, which the program fills with the club's card.
UI.TableFills.TableFillRow.CQvnUISelEquipoDescriptor = function(row, element, isRow, exists, equipo, draggable,
                                                                 sorpresa)
    if not exists then
        return
    end
    if isRow then
        element.name = "fila_equipo_" .. row
    end
    local holder = UIElement.New(0, 0, element.width, element.height, "")
    holder.name = "selector_equipo"
    holder.enabled = false
    element:AddElement(holder)
end

-- A player slot's row: its panel, the manager's name ("label_name") and the club chosen.
UI.TableFills.TableFillRow.CQvnUISlotEquipoDescriptor = function(row, element, isRow, empty, wait, slot, equipo,
                                                                  profileName, noClub, firstFree)
    local panel = Panel(0, 0, 410, 74, (empty and not firstFree) and Color.New(0, 0, 0, 0.35)
        or Color.New(0, 0, 0, 0.7333))
    panel.enabled = false
    element:AddElement(panel)
    local name = Label(element, 14, 8, "", 16, BLUE)
    name.name = "label_name"
    name.width = 380
    if not empty and equipo then
        local club = Label(element, 14, 34, (equipo.id == -1) and T("SCR_NPARTIDA_EQUIPO_SORPRESA")
            or string.upper(equipo.nombre), 22, WHITE, "LatoBlack")
        club.name = "club_slot_" .. slot
    elseif firstFree then
        Label(element, 14, 34, T("SCR_NPARTIDA_ARRASTRA_EQUIPO"), 18, GREY)
    end
end

-- The profile manager: the listed profiles no other slot holds, and a new manager's name. A choice sets
-- "selected" and raises "selected"; the close button raises "close".
function Scr:LaunchProfileManager()
    local screen = Screen()
    if not screen then
        return
    end
    local uuids = self.uuids or {}
    local rows = math.min(#uuids, 8)
    local window = UIBoxWindow.New(520, 200 + rows * 48, T("SCR_NPARTIDA_PERFIL_TITULO"))
    window.name = "ProfileManager"
    window:SetAttr("Numero_Jugador", screen:GetAttr("Numero_Jugador", "number") or 0)
    local function Choose(uuid)
        window:SetAttr("selected", uuid)
        window:ExecuteCallback("selected")
    end
    for i = 1, rows do
        local entry = Profile.GetSaveprofile(uuids[i])
        if entry then
            local button = UIBoxButton.New(entry.name, false, true)
            button.name = "perfil_" .. i
            button.width = 460
            button:SetRelPosition(Vector2.New(30, 50 + (i - 1) * 48))
            local uuid = uuids[i]
            button.OnClick = function()
                Choose(uuid)
            end
            window:AddElement(button)
        end
    end
    local y = 60 + rows * 48
    Label(window, 30, y, T("SCR_NPARTIDA_PERFIL_NUEVO"), 16, BLUE)
    local input = UIInputText.New(30, y + 26, 330, 40, "")
    input.name = "perfil_nombre"
    -- A person's name: letters with their accents in both cases, digits, spaces and punctuation (the hyphen and
    -- the apostrophe among it); as long as a profile's header keeps it.
    input:SetAllowSet(0x1D7)
    input.maxChars = 63
    window:AddElement(input)
    -- Why the name typed makes no profile, under the field.
    local warning = Label(window, 30, y + 70, "", 14, Color.New(1, 0.55, 0.35, 1))
    warning.name = "perfil_aviso"
    warning.visible = false
    local create = UIBoxButton.New(T("SCR_NPARTIDA_PERFIL_CREAR"), false, false, EIcon.E_PLUS)
    create.name = "perfil_crear"
    create:SetRelPosition(Vector2.New(370, y + 26))
    create.OnClick = function()
        local text = (input.caption or ""):match("^%s*(.-)%s*$")
        if text ~= "" then
            local uuid, why = Profile.NewSaveprofile(text)
            if uuid then
                Choose(uuid)
            else
                warning.caption = T(why == "invalid" and "SCR_NPARTIDA_PERFIL_NO_VALIDO" or "SCR_NPARTIDA_PERFIL_EXISTE")
                warning:ResizeToCaption()
                warning.visible = true
            end
        end
    end
    window:AddElement(create)
    local close = UIBoxButton.New(T("MSG_BOX_CANCEL"), false, false, EIcon.E_CLOSE)
    close.name = "perfil_cerrar"
    close:SetRelPosition(Vector2.New(520 - close.width - 10, 200 + rows * 48 - close.height - 10))
    close.OnClick = function()
        window:ExecuteCallback("close")
    end
    window:AddElement(close)
    screen:AddElement(window)
end
