-- The player's card and the player rows the program fills.
--
-- PlayerWindow.Init lays out the card of the program's player window: the
-- player's data as far as the manager may know it, and the action buttons,
-- which the program finds by their names ("hacer_oferta", "renovar",
-- "despedir", ...) and works. The program passes, after the window, the
-- player and his club: own (the manager's player), onLoan, the five
-- information flags (i1 .. i5: what the manager may see), leaving, arriving
-- and incomplete.
--
-- The rows of the squad window and of the shoot-out's takers table are made
-- here with named cells ("label_name", "dorsal", "ti", ...): the program
-- fills the takers' cells with the player's data.

local rawget, tostring, math = rawget, tostring, math

local WHITE = Color.New(1, 1, 1, 1)
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local DIM = Color.New(0.55, 0.55, 0.55, 1)

local function T(key)
    local lib = rawget(_G, "qvn")
    return lib and lib.Translate and lib.Translate(key) or ""
end

local function PositionName(position, long)
    local lib = rawget(_G, "qvn")
    local f = lib and (long and lib.GetNombrePosicionLargo or lib.GetNombrePosicion)
    return f and f(position) or ""
end

local function Money(amount)
    local lib = rawget(_G, "utils_lib")
    return lib and lib.FormatCurrency and lib.FormatCurrency(amount) or tostring(amount)
end

-- A text of the card, left-aligned from (x, y).
local function Text(parent, text, x, y, width, size, colour, font)
    local label = UIElement.New(x, y, width, size + 12, text or "")
    label:SetTextParamsTtf(font or "LatoRegular", size, colour or WHITE)
    label:SetTextGravity(16, 1)
    label.enabled = false
    parent:AddElement(label)
    return label
end

-- A caption and its value on one line.
local function Field(parent, caption, value, x, y)
    Text(parent, caption, x, y, 220, 16, GREY)
    Text(parent, value, x + 230, y, 260, 18, WHITE, "LatoBlack")
end

PlayerWindow = rawget(_G, "PlayerWindow") or {}

local CARD_WIDTH, CARD_HEIGHT = 1646, 860
local BUTTONS_X, BUTTONS_Y, BUTTON_STEP = -40, 120, 52

function PlayerWindow.Init(window, player, team, own, onLoan, i1, i2, i3, i4, i5, leaving, arriving, incomplete)
    if not window or not player then
        return
    end
    window.width = CARD_WIDTH
    window.height = CARD_HEIGHT
    -- The card's texts stand on a dark panel over the card's picture.
    local panel = UIElement.New(16, 16, CARD_WIDTH - 32, CARD_HEIGHT - 32, "")
    local look = panel:SetImageUnique("on")
    look.paint = 14
    look.color = Color.New(0, 0, 0, 0.72)
    look.borderWidth = 0
    panel.enabled = false
    -- Under everything the window holds, its close button included.
    window:AddElementAsFirst(panel)

    Text(window, player.nombre, 40, 30, 900, 34, WHITE, "LatoBlack")
    local club = team and team.nombre or T("WIN_PLAYER_LIBRE")
    Text(window, club, 40, 80, 900, 20, GREY)
    local y = 140
    Field(window, T("WIN_PLAYER_EDAD"), tostring(player.edad), 40, y)
    y = y + 34
    Field(window, T("WIN_PLAYER_POSICION"), PositionName(player.posicion, true), 40, y)
    y = y + 34
    if i1 then
        Field(window, T("WIN_PLAYER_DORSAL"), tostring(player.dorsal), 40, y)
        y = y + 34
    end
    -- Attributes only with a full report.
    if i2 then
        y = y + 12
        for _, a in ipairs({ { "VE", player.velocidad }, { "DE", player.defensa }, { "PA", player.pase },
            { "RE", player.regate }, { "TI", player.tiro } }) do
            Field(window, T("WIN_PLAYER_" .. a[1]), tostring(a[2]), 40, y)
            y = y + 30
        end
    end
    if i4 then
        y = y + 12
        local contract = player.contrato
        Field(window, T("WIN_PLAYER_FICHA"), Money(contract.fichaAnual), 40, y)
        y = y + 34
        Field(window, T("WIN_PLAYER_CLAUSULA"), Money(contract.clausulaRescision), 40, y)
        y = y + 34
    end
    if incomplete then
        Text(window, T("WIN_PLAYER_INFO_INCOMPLETA"), 40, CARD_HEIGHT - 80, 900, 16, DIM)
    end
    if leaving then
        Text(window, T("WIN_PLAYER_SE_VA"), 40, CARD_HEIGHT - 120, 900, 18, WHITE)
    elseif arriving then
        Text(window, T("WIN_PLAYER_LLEGA"), 40, CARD_HEIGHT - 120, 900, 18, WHITE)
    end

    -- The actions, one under the other at the card's right.
    local n = 0
    local function Action(name, key)
        local button = UIBoxButton.New(T(key))
        button.name = name
        button:SetRelPosition(Vector2.New(BUTTONS_X, BUTTONS_Y + n * BUTTON_STEP), 2, 2)
        window:AddElement(button)
        n = n + 1
        return button
    end
    if own then
        Action("dorsal_btn", "WIN_PLAYER_BTN_DORSAL")
        if team and team:EstaEnJuveniles(player) then
            Action("ascender", "WIN_PLAYER_BTN_ASCENDER")
        elseif player.juvenil then
            Action("descender", "WIN_PLAYER_BTN_DESCENDER")
        else
            Action("renovar", "WIN_PLAYER_BTN_RENOVAR")
            -- As the program captions them after a switch: the text of a listed player's button takes him off.
            Action(player.cedible and "cedible" or "no_cedible",
                player.cedible and "WIN_PLAYER_BTN_CEDIBLE" or "WIN_PLAYER_BTN_NO_CEDIBLE")
            Action(player.transferible and "transferible" or "no_transferible",
                player.transferible and "WIN_PLAYER_BTN_TRANSFERIBLE" or "WIN_PLAYER_BTN_NO_TRANSFERIBLE")
            Action("despedir", "WIN_PLAYER_BTN_DESPEDIR")
        end
    elseif not team or team.id == 0 then
        Action("hacer_contrato", "WIN_PLAYER_BTN_CONTRATO")
    elseif not onLoan then
        Action("hacer_oferta", "WIN_PLAYER_BTN_OFERTA")
        Action("pedir_cesion", "WIN_PLAYER_BTN_CESION")
        if incomplete then
            Action("investigar", "WIN_PLAYER_BTN_INVESTIGAR")
        end
    end
    -- The offers received: the program writes their number on it and enables it.
    local offers = UIBoxButton.New("0")
    offers.name = "ver_ofertas_btn"
    offers:SetRelPosition(Vector2.New(-40, -40), 8, 8)
    offers.enabled = false
    window:AddElement(offers)
    Text(window, T("WIN_PLAYER_OFERTAS"), CARD_WIDTH - 420, CARD_HEIGHT - 78, 250, 16, GREY)
end

-- A cell of a player row, left to right from x.
local ROW_HEIGHT = 37
local function Cell(row, name, x, width)
    local cell = UIElement.New(x, 0, width, ROW_HEIGHT, "")
    cell.name = name
    cell:SetTextParamsTtf("LatoRegular", 16, GREY)
    cell:SetTextGravity(16, 1)
    cell.enabled = false
    row:AddElement(cell)
    return cell
end

UI = rawget(_G, "UI") or {}
UI.TableFills = UI.TableFills or { TableFillRow = {}, TableFillHeader = {}, TableFillTabla = {} }
if not rawget(UI, "TableCall") then
    UI.TableCall = function(kind, class)
        local fills = UI.TableFills[kind]
        return fills and fills[class]
    end
end

-- The squad window's rows: the program's picker activates a row by its player.
local function SquadRow(row, element, isFrame, jugador, economic)
    if not jugador or not isFrame then
        return
    end
    Cell(element, "dorsal", 20, 40).caption = tostring(jugador.dorsal)
    Cell(element, "label_name", 70, 300).caption = jugador.nombre
    Cell(element, "posicion_label", 380, 80).caption = PositionName(jugador.posicion, false)
    Cell(element, "edad", 470, 60).caption = tostring(jugador.edad)
    Cell(element, "calidad", 540, 80).caption = tostring(math.floor(jugador.calidad * 100 + 0.5))
    if economic then
        local contract = jugador.contrato
        Cell(element, "ficha", 640, 200).caption = Money(contract.fichaAnual)
        Cell(element, "rescision", 850, 200).caption = Money(contract.clausulaRescision)
    end
end

UI.TableFills.TableFillRow.CQvnUITablaDescWinPlantilla = function(row, element, isFrame, jugador)
    SquadRow(row, element, isFrame, jugador, true)
end
UI.TableFills.TableFillRow.CQvnUITablaDescWinPlantillaNoEco = function(row, element, isFrame, jugador)
    SquadRow(row, element, isFrame, jugador, false)
end

-- The takers table of the shoot-out: the cells the program fills with the taker's data.
UI.TableFills.TableFillRow.CQvnUILanzadoresDescriptor = function(row, element, isFrame)
    if not isFrame then
        return
    end
    Cell(element, "dorsal", 10, 34)
    Cell(element, "label_name", 48, 170)
    Cell(element, "ti", 222, 40)
end
